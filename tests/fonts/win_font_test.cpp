/*
 * Draws single characters with the system's fonts and checks where their ink falls. InkOf does the
 * work for nearly every test: it makes a Japanese WinFont, takes the bitmap cache for a matrix,
 * fetches one glyph and returns the box of its well-covered pixels. As the installed font may
 * differ between machines, the tests compare boxes with tolerant bounds or with each other, not
 * with exact pixels.
 */
#include "fonts/win_font.h"

#include <gtest/gtest.h>

#include "fonts/system_font_faces.h"
#include "runtime/new.h"
#include "support/test_context.h"

// These use the machine's own fonts, of which packages.txt names one for Japanese and Chinese.
namespace qv::text_traits_detail {
namespace {

using fonts::CIDCollection;

constexpr char16_t kOne = u'一';
constexpr char16_t kOpeningBracket = u'（';

/// The box around the pixels that are at least half covered.
IntRect InkOf(char16_t character, const Matrix& matrix, bool vertical = false, const IntRect& visible = {}) {
  test::TestContext ctx;
  const TransientHeap::Frame frame(ctx.Arena());
  const auto font = New<WinFont>(ctx, WinFont::Style{CIDCollection::Japan1, false, vertical});
  const SharedRef<fonts::BitmapCache> cache = font->GetBitmapCache(matrix);
  const fonts::GlyphBitmap& bitmap = cache->GetGlyph(character, *font, visible, {});
  IntRect ink;
  const uint8_t* coverage = bitmap.Coverage().data();
  for (int32_t y = bitmap.Box().y0; y < bitmap.Box().y1; ++y) {
    for (int32_t x = bitmap.Box().x0; x < bitmap.Box().x1; ++x) {
      // Coverage is stored row by row over the bitmap's box without gaps, so the pointer has to
      // advance for every pixel, inked or not.
      if (*coverage++ >= 128) ink = RectUnion(ink, {x, y, x + 1, y + 1});
    }
  }
  return ink;
}

// Glyphs have y pointing up and the device has it pointing down, so ink above the baseline gets
// negative y.
Matrix Upright(Fixed16_16 size) { return Matrix::Scale(size, -size); }

TEST(WinFont, ExistsOnlyForKnownCollections) {
  test::TestContext ctx;
  for (const CIDCollection collection : {CIDCollection::Japan1, CIDCollection::GB1, CIDCollection::CNS1}) {
    EXPECT_TRUE(HasSystemFontForCollection(ctx, collection, true));
  }
  EXPECT_FALSE(HasSystemFontForCollection(ctx, CIDCollection::Other, true));
}

TEST(WinFont, InkKeepsItsPlaceInTheSquare) {
  EXPECT_TRUE((IntRect{0, -60, 100, -20}).Contains(InkOf(kOne, Upright(100_fx))));
  EXPECT_GT(InkOf(kOne, Upright(100_fx)).Width(), 80);
  // A full-width opening bracket sits in the right half of its square, next to the text it opens.
  EXPECT_GT(InkOf(kOpeningBracket, Upright(100_fx)).x0, 30);
  EXPECT_NEAR(InkOf(u'W', Upright(100_fx)).x1, 47, 4);
  // Half of a surrogate pair is no character by itself and leaves no ink.
  EXPECT_TRUE(InkOf(0xD800, Upright(100_fx)).IsEmpty());
}

TEST(WinFont, VerticalWritingTurnsBracketsButNotIdeographs) {
  const IntRect bracket = InkOf(kOpeningBracket, Upright(100_fx), true);
  // Upright, the bracket is taller than wide. Turned for vertical writing it lies flat, and low
  // enough in its square to be near the character below.
  EXPECT_GT(bracket.Width(), 2 * bracket.Height());
  EXPECT_GT(bracket.y0, -70);
  EXPECT_GT(InkOf(kOne, Upright(100_fx), true).Width(), 80);
}

TEST(WinFont, OtherMatricesResample) {
  const IntRect upright = InkOf(kOne, Upright(100_fx));
  const IntRect turned = InkOf(kOne, {0_fx, 100_fx, 100_fx, 0_fx});
  // This matrix swaps the axes without the flip of Upright. The new x is the old y negated, which
  // also exchanges its ends, and the new y is the old x.
  EXPECT_EQ(turned, (IntRect{-upright.y1, upright.x0, -upright.y0, upright.x1}));
  EXPECT_NEAR(InkOf(kOne, Matrix::Scale(50_fx, -100_fx)).x1, upright.x1 / 2, 1);
  // At such sizes no pixel is half covered, and a matrix that collapses everything to a point must
  // not fail.
  for (const Fixed16_16 size : {0_fx, 0.2_fx}) EXPECT_TRUE(InkOf(kOne, Matrix::Scale(size, size)).IsEmpty());
}

TEST(WinFont, HugeGlyphsAreDrawnOnlyWhereTheyShow) {
  const IntRect stroke = InkOf(kOne, Upright(100_fx));
  // The centre at size 100 is (y0 + y1) / 2, and size 20000 is 200 times that, which leaves a
  // factor of 100. Ends at -42 and -36 would give -7800.
  const int32_t middle = (stroke.y0 + stroke.y1) * 100;
  const IntRect above = {10000, middle, 10050, middle + 50};
  const IntRect below = {10000, -middle, 10050, -middle + 50};
  // The whole square would have 400 million pixels, so only the part in the visible box can
  // reasonably be drawn.
  EXPECT_TRUE(InkOf(kOne, Upright(20000_fx), false, above).Contains(above));
  EXPECT_TRUE(InkOf(kOne, Matrix::Scale(20000_fx, 20000_fx), false, below).Contains(below));
}

}  // namespace
}  // namespace qv::text_traits_detail
