/*
 * Checks how a search pattern normalises its text and how single characters are classed as word
 * breaks or dashes, by comparing short tables of input with the expected result.
 */
#include "pdf/textextract/characters.h"

#include <gtest/gtest.h>

#include "pdf/textextract/search_pattern.h"
#include "pdf/textextract/utf16_iterator.h"
#include "support/test_context.h"

namespace qv::pdf::textextract {
namespace {

TEST(SearchPattern, NormalisesItsText) {
  const struct {
    std::u16string_view text;
    bool match_case;
    std::u32string expected;
  } cases[] = {
      {u"@AZ[ÀÉÖ×ØÝÞßŒẞЖ", false, U"@az[àéö×øýÞßŒẞЖ"},
      {u"AÉ‘’“”„", true, U"AÉ''\"\"„"},
      {u"Ĳĳﬀﬁﬂﬃﬄﬅﬆ", false, U"IJijfffiflffifflstst"},
      // The presentation forms of "مرحبا", and two ligatures of lam and alef.
      {u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E \uFEFB\uFEF5", false, U"مرحبا لالآ"},
      {u"\uFB4F\uFB2C\uFB21", false, U"\u05D0\u05DC\u05E9\u05BC\u05C1\u05D0"},
      {u"\uFF21\uFF42\uFF13\uFF0C\uFF76\uFFE1", false, U"ab3,\u30AB£"},
      {u"\uFF21\uFF42", true, U"Ab"},
      {u"co\u00ADop", false, U"coop"},
      {u"a\U0001D400b", false, U"a\U0001D400b"},
      {u"\xDC00xy\xD800", false, {kBrokenSurrogate, U'y', kBrokenSurrogate}},
  };
  test::TestContext ctx;
  for (const auto& c : cases) {
    const SearchPattern pattern(ctx, c.text, {.match_case = c.match_case});
    EXPECT_EQ(std::u32string(pattern.Text().begin(), pattern.Text().end()), c.expected);
  }
  EXPECT_EQ(Try(ctx, [&] { SearchPattern(ctx, u"", {}); }), ErrorRecord(RuntimeCode::Malformed));
}

// U+10041 and U+1002D would pass for A and the hyphen if they were cut to 16 bits. U+FFDC and
// U+FFDD lie on either side of a limit.
TEST(Characters, TellsWordsAndDashes) {
  for (char32_t c : std::u32string_view(U"09AzªÿЖאカ한\uFFDC")) EXPECT_FALSE(IsWordBreak(c)) << uint32_t{c};
  for (char32_t c : std::u32string_view(U" /:_×ก灯ひ\uFFDD\U00010041"))
    EXPECT_TRUE(IsWordBreak(c)) << uint32_t{c};
  for (char32_t c : std::u32string_view(U"-\u058A\u2010—\uFF0D")) EXPECT_TRUE(IsDash(c)) << uint32_t{c};
  for (char32_t c : std::u32string_view(U"_\u2016\u2212\U0001002D")) EXPECT_FALSE(IsDash(c)) << uint32_t{c};
}

}  // namespace
}  // namespace qv::pdf::textextract
