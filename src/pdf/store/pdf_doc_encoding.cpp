/*
 * Maps a byte to its character through two short tables, and passes the other bytes through as
 * Latin-1.
 */
#include "pdf/store/pdf_doc_encoding.h"

#include <string_view>

namespace qv::pdf::store {
namespace {

constexpr uint8_t kFirstAccent = 0x18;
constexpr std::u16string_view kAccents = u"˘ˇˆ˙˝˛°˜";
constexpr uint8_t kFirstSign = 0x7F;
constexpr std::u16string_view kSigns = u"\uFFFD•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž\uFFFD€";
// The tables must end right before 0x20 and at 0xA0: 0x18 + 8 is 0x20.
static_assert(kFirstAccent + kAccents.size() == ' ' && kFirstSign + kSigns.size() == 0xA1);

}  // namespace

char16_t FromPdfDocEncoding(uint8_t byte) {
  if (byte >= kFirstAccent && byte < kFirstAccent + kAccents.size()) return kAccents[byte - kFirstAccent];
  // Byte 0x80, for example, takes index 1, the bullet.
  if (byte >= kFirstSign && byte < kFirstSign + kSigns.size()) return kSigns[byte - kFirstSign];
  return byte;
}

}  // namespace qv::pdf::store
