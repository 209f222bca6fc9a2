/*
 * Decodes a PDF text string in one pass and hands each character to a callback. The first two
 * bytes choose between a table lookup for each byte and a small state machine over UTF-16 units,
 * which keeps a waiting high surrogate and whether it is inside a language escape.
 */
#include "pdf/textextract/text_string.h"

#include <string_view>
#include <utility>

#include "pdf/textextract/utf16_iterator.h"

namespace qv::pdf::textextract {
namespace {

constexpr char16_t kEscape = 0x001B;
constexpr char16_t kFirstHigh = 0xD800;
constexpr char16_t kFirstLow = 0xDC00;

// Where PDFDocEncoding is not Latin-1.
constexpr uint8_t kFirstAccent = 0x18;
constexpr std::u16string_view kAccents = u"˘ˇˆ˙˝˛°˜";
constexpr uint8_t kFirstSign = 0x7F;
// Starts at 0x7F, so 0x80 is index 1, the bullet, and 0xA0 is the last, the euro sign. U+FFFD
// fills 0x7F and 0x9F.
constexpr std::u16string_view kSigns = u"\uFFFD•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž\uFFFD€";
static_assert(kFirstAccent + kAccents.size() == ' ' && kFirstSign + kSigns.size() == 0xA1);

char16_t FromPdfDocEncoding(uint8_t byte) {
  if (byte >= kFirstAccent && byte < kFirstAccent + kAccents.size()) return kAccents[byte - kFirstAccent];
  if (byte >= kFirstSign && byte < kFirstSign + kSigns.size()) return kSigns[byte - kFirstSign];
  return byte;
}

}  // namespace

void ForEachTextStringCharacter(store::ByteSpan bytes, FunctionRef<void(char32_t)> visit) {
  if (bytes.size() < 2 || bytes[0] != 0xFE || bytes[1] != 0xFF) {
    for (const uint8_t byte : bytes) visit(FromPdfDocEncoding(byte));
    return;
  }
  // A language escape lies between two escape units.
  char16_t high = 0;  ///< A high surrogate that waits for its other half.
  bool in_escape = false;
  // Starts behind the byte-order mark; an odd last byte is ignored.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    if (unit == kEscape) {
      in_escape = !in_escape;
    } else if (in_escape) {
      continue;
    } else if (high != 0) {
      // Whatever follows a high surrogate is used up with it, as in `Utf16Iterator::Advance`. D83D
      // DE00 gives U+1F600; D83D 0041 gives one `kBrokenSurrogate` and no A.
      const char16_t pair[] = {std::exchange(high, 0), unit};
      visit(Utf16Iterator<char16_t>(pair).CodePoint());
    } else if (unit >= kFirstHigh && unit < kFirstLow) {
      high = unit;
    } else {
      const char16_t single[] = {unit};
      visit(Utf16Iterator<char16_t>(single).CodePoint());
    }
  }
  if (high != 0) visit(kBrokenSurrogate);
}

}  // namespace qv::pdf::textextract
