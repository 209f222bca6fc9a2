/*
 * Decodes PDF text strings into UTF-16 units. The decoder's constructor settles the encoding from
 * the first two bytes, and each call of Next then consumes input from the front of the span. A
 * zero unit means the end, so a zero inside the text ends it too. The decoder only views the
 * bytes, which must outlive it.
 */
#include "app/pdf_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pdf/store/pdf_doc_encoding.h"

namespace qv::app {
namespace {

constexpr char16_t kEscape = 0x001B;
constexpr int kLongestEscape = 5;
constexpr char16_t kReplacement = 0xFFFD;
constexpr uint8_t kUndefined = 0xAD;

/// The shell shows the one undefined byte whose Latin-1 meaning is printable as undefined.
char16_t FromPdfDocEncoding(uint8_t byte) {
  return byte == kUndefined ? kReplacement : pdf::store::FromPdfDocEncoding(byte);
}

}  // namespace

PdfTextDecoder::PdfTextDecoder(std::span<const uint8_t> bytes)
    : m_bytes(bytes), m_isUtf16(bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
  // Skips the byte-order mark, which would otherwise come out as the first unit.
  if (m_isUtf16) NextUtf16Unit();
}

char16_t PdfTextDecoder::NextUtf16Unit() {
  // Takes what is left when fewer than two bytes remain: a lone last byte 0x41 gives 0x0041, and
  // no bytes give 0, which is what ends the loops in Next.
  const std::span<const uint8_t> pair = m_bytes.first(std::min<size_t>(m_bytes.size(), 2));
  m_bytes = m_bytes.subspan(pair.size());
  char16_t unit = 0;
  for (const uint8_t byte : pair) unit = static_cast<char16_t>(unit << 8 | byte);
  return unit;
}

char16_t PdfTextDecoder::Next() {
  if (m_bytes.empty()) return 0;
  // exchange returns the span as it was before the step, so front() is the byte just consumed.
  if (!m_isUtf16) return FromPdfDocEncoding(std::exchange(m_bytes, m_bytes.subspan(1)).front());

  char16_t unit = NextUtf16Unit();
  // An escape runs from one 0x001B to the next, as in 001B 656E 001B, and another may follow
  // directly, hence the outer loop. The search for the closing mark reads at most five units.
  // Without one among them the fifth is returned as text and the four before it are dropped.
  while (unit == kEscape) {
    unit = NextUtf16Unit();
    for (int read = 1; read < kLongestEscape && unit != kEscape; ++read) unit = NextUtf16Unit();
    if (unit != kEscape) break;
    unit = NextUtf16Unit();
  }
  return unit;
}

CStringView PdfTextToUtf16(std::span<char16_t> buffer, std::span<const uint8_t> bytes) {
  PdfTextDecoder decoder(bytes);
  // Counts the units before the zero. The zero itself is written to the buffer but left out of the
  // view, and a full buffer holds none, so callers must go by the view's length.
  size_t length = 0;
  while (length < buffer.size() && (buffer[length] = decoder.Next()) != 0) ++length;
  return {buffer.data(), length};
}

CString PdfTextToCString(std::span<const uint8_t> bytes) {
  std::array<char16_t, kMaxTextUnits> buffer;
  return CString(PdfTextToUtf16(buffer, bytes));
}

}  // namespace qv::app
