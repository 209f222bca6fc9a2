// From PDF text strings to the shell's UTF-16. Nothing here raises.
#pragma once

#include <span>

#include "app/resources.h"

namespace qv::app {

/// Texts are cut to this many units.
inline constexpr size_t kMaxTextUnits = 255;

/// Reads a text string unit by unit: big-endian UTF-16 after a byte-order mark, without its language escapes,
/// and otherwise PDFDocEncoding.
class PdfTextDecoder {
 public:
  explicit PdfTextDecoder(std::span<const uint8_t> bytes);

  /// 0 at the end.
  char16_t Next();

 private:
  char16_t NextUtf16Unit();

  std::span<const uint8_t> m_bytes;
  bool m_isUtf16;
};

/// Fills `buffer` as far as the text goes, and returns that part of it.
CStringView PdfTextToUtf16(std::span<char16_t> buffer, std::span<const uint8_t> bytes);

CString PdfTextToCString(std::span<const uint8_t> bytes);

}  // namespace qv::app
