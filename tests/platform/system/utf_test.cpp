/*
 * Checks the conversions between UTF-8 and UTF-16, in both directions and for malformed input. A
 * byte that is not part of valid UTF-8 becomes the unit 0xDC00 plus the byte, and turns back into
 * that byte.
 */
#include "platform/system/utf.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf, ConvertsTheEndsOfEachEncodedLength) {
  // The pairs sit where the length changes, such as U+007F and U+0080, and on both sides of the
  // surrogates.
  constexpr std::u8string_view kUtf8 = u8"\x01\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
  constexpr std::u16string_view kUtf16 = u"\x01\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
  const std::string utf8(kUtf8.begin(), kUtf8.end());
  EXPECT_EQ(ToUtf16(utf8), kUtf16);
  EXPECT_EQ(ToUtf8(kUtf16), utf8);
}

TEST(Utf, EscapesEachStrayByteSoThatAFileNameComesBack) {
  const std::pair<std::string_view, const char*> kStrays[] = {
      {"\x80", "a lone continuation"},
      {"\xE2\x82", "cut short"},
      {"\xC0\xAF", "an overlong slash"},
      {"\xED\xB2\x80", "the surrogate that stands for a stray byte"},
      {"\xF4\x90\x80\x80", "beyond the last code point"},
      {"\xF8\x88\x80\x80\x80", "five bytes long"},
  };
  for (const auto& [bytes, fault] : kStrays) {
    std::u16string escaped;
    for (const uint8_t byte : bytes) escaped += static_cast<char16_t>(0xDC00 + byte);
    EXPECT_EQ(ToUtf16(bytes), escaped) << fault;
    // The sound character behind a broken sequence must not be swallowed with it.
    EXPECT_EQ(ToUtf16(std::string(bytes) + "z"), escaped + u"z") << fault;
    EXPECT_EQ(ToUtf8(escaped), bytes) << fault;
  }
}

TEST(Utf, ReplacesOtherLoneSurrogates) {
  // Were the last one taken for a stray byte, it would put a slash into a name.
  for (const char16_t lone : {0xD800, 0xDFFF, 0xDC00 + '/'}) {
    EXPECT_EQ(ToUtf8(std::u16string{lone, u'z', lone}), "\uFFFDz\uFFFD");
  }
}

}  // namespace
}  // namespace platform
