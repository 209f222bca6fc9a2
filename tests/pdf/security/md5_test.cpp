/*
 * Checks MD5 digests, spelled in hexadecimal, against published values.
 */
#include "pdf/security/md5.h"

#include <gtest/gtest.h>

#include "pdf/store/value.h"

namespace qv::pdf::security {
namespace {

std::string HexDigestOf(std::string_view message) {
  std::string hex;
  for (const uint8_t byte : Md5::Of(store::AsBytes(message))) {
    // The high half of the byte comes first, so 0xd4 gives "d4".
    hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
  }
  return hex;
}

// The 62 bytes of the third message leave no room for the padding in one 64-byte block, and the 80
// of the last fill more than one.
TEST(Md5, GivesTheDigestsOfRfc1321) {
  EXPECT_EQ(HexDigestOf(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HexDigestOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HexDigestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            "d174ab98d277d9f5a5611c2c9f419d9f");
  EXPECT_EQ(HexDigestOf("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
}

}  // namespace
}  // namespace qv::pdf::security
