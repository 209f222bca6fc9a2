/*
 * Renders glyphs of the substitute fonts into bitmaps and checks their stems, heights, widths and
 * ink against figures in thousandths of the em. A glyph name passes through MasterGlyph to an
 * index, which the InkOf overloads draw at 125 pixels per em, so one pixel stands for 8 units and
 * box edges fall on multiples of 8. The tolerances below allow for that rounding. The last test
 * draws nothing and checks the arithmetic of FitGlyph on a made-up space of four masters.
 */
#include "fonts/faux_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "fonts/design_space.h"
#include "fonts/standard_fonts.h"
#include "runtime/new.h"
#include "support/test_context.h"

namespace qv::fonts::substitution {
namespace {

/// That of the masters, to which the substitutes' glyph units belong.
constexpr int32_t kUnitsPerEm = 1000;

/// A glyph's ink, in thousandths of the em.
struct Ink {
  IntRect box;
  /// Its extent along the row that lies a quarter of an em above the baseline.
  double across;
};

Ink InkOf(Font& font, uint32_t glyph) {
  constexpr int32_t kScale = 8;
  const Fixed16_16 size = Fixed16_16::FromInt(kUnitsPerEm / kScale);
  // Both scales are positive, so y grows upwards from the baseline and box.y1 is the top of the
  // glyph.
  const SharedRef<BitmapCache> cache = font.GetBitmapCache(Matrix::Scale(size, size));
  const GlyphBitmap& bitmap = cache->GetGlyph(glyph, font, {}, {});
  const IntRect box = bitmap.Box();
  Ink ink = {{box.x0 * kScale, box.y0 * kScale, box.x1 * kScale, box.y1 * kScale}, 0};
  // The row is 250 / 8 = 31. It is read only when the box contains it, which keeps the subspan
  // inside the bitmap; otherwise across stays 0.
  if (const int32_t y = 250 / kScale; box.y0 <= y && y < box.y1) {
    const auto row = bitmap.Coverage().subspan((y - box.y0) * box.Width(), box.Width());
    // A full pixel has coverage 255 and a partly covered one counts by its share, so 11 full
    // pixels give 11 * 8 = 88.
    ink.across = std::accumulate(row.begin(), row.end(), 0) * kScale / 255.0;
  }
  return ink;
}

uint32_t MasterGlyph(std::string_view name) {
  // A name that is not in the list gives the list's length, not an error.
  return std::ranges::find(resources::kMasterGlyphNames, name) - resources::kMasterGlyphNames.begin();
}

Ink InkOf(Font& font, std::string_view name) { return InkOf(font, MasterGlyph(name)); }

/// The area that a glyph covers, in thousandths of the em squared.
double InkAreaOf(Font& font, uint32_t glyph) {
  constexpr int32_t kScale = 8;
  const Fixed16_16 size = Fixed16_16::FromInt(kUnitsPerEm / kScale);
  const SharedRef<BitmapCache> cache = font.GetBitmapCache(Matrix::Scale(size, size));
  const std::span<const uint8_t> coverage = cache->GetGlyph(glyph, font, {}, {}).Coverage();
  // A full pixel stands for 8 by 8 units and so adds 64.
  return std::accumulate(coverage.begin(), coverage.end(), 0.0) / 255 * kScale * kScale;
}

Ink InkOf(AppContext& ctx, const FontDescriptor& descriptor, std::string_view name,
          const resources::GlyphWidths& widths = resources::kHelveticaWidths) {
  // The temporary font lives until the end of this expression, and Ink holds only numbers, so the
  // result does not depend on it.
  return InkOf(*New<FauxFont>(ctx, descriptor, widths), name);
}

TEST(FauxFont, StandardFontsHaveTheirStemsAndKeepWithinTheirAdvances) {
  test::TestContext ctx;
  for (const auto& [name, stem] : {std::pair{"Courier", 51},
                                   {"Courier-Bold", 106},
                                   {"Helvetica", 88},
                                   {"Helvetica-Bold", 140},
                                   {"Times-Roman", 84},
                                   {"Times-Bold", 139}}) {
    const StandardFont standard = StandardFontIndex(name);
    const SharedRef<Font> font = MakeStandardFont(ctx, standard);
    EXPECT_NEAR(InkOf(*font, "l").across, stem, 5) << name;
    // The row cuts an n through both of its stems, hence twice the width.
    EXPECT_NEAR(InkOf(*font, "n").across, 2 * stem, 14) << name;
    // Index 1 is the space, by the 'l' - ' ' + 1 numbering used further down, and has no ink to
    // pass the check for an empty box.
    for (size_t glyph = 2; glyph < resources::kMasterGlyphCount; ++glyph) {
      const std::string_view glyph_name = resources::kMasterGlyphNames[glyph];
      const IntRect box = InkOf(*font, glyph_name).box;
      // These reach over their neighbours in any font.
      if (glyph_name == "fraction" || glyph_name == "florin" || glyph_name == "f" || glyph_name == "j")
        continue;
      // Ink may reach less than 70 units past either side: an advance of 600 allows a right edge
      // below 670.
      EXPECT_TRUE(!box.IsEmpty() && box.x0 > -70 && box.x1 < StandardFontWidths(standard)[glyph] + 70)
          << name << " " << glyph_name << " " << box.x0 << " " << box.x1;
    }
  }
}

TEST(FauxFont, StandardFontsCarryTheInkOfTheirOwnDesigns) {
  // A word's ink in faces of the standard fonts' designs, as make_fonts.py measured their outlines.
  std::ifstream reference(VELMORA_FONT_REFERENCES "/standard_ink.txt");
  std::string word;
  ASSERT_TRUE(std::getline(reference, word));
  test::TestContext ctx;
  size_t fonts = 0;
  std::string name;
  for (double area; reference >> name >> area; ++fonts) {
    const SharedRef<Font> font = MakeStandardFont(ctx, StandardFontIndex(name));
    double ink = 0;
    // Each letter serves as its own glyph name, so the word must be made of plain letters.
    for (const char letter : word) ink += InkAreaOf(*font, MasterGlyph(std::string_view(&letter, 1)));
    EXPECT_NEAR(ink / area, 1, 0.08) << name << " " << ink / area;
  }
  // The loop stops at the first entry that it cannot parse, so the count shows that no font was
  // left out.
  EXPECT_EQ(fonts, 12u);
}

TEST(FauxFont, DescriptorsAreBroughtIntoRange) {
  test::TestContext ctx;
  // A stem of 0 gives the regular sans stem, the same 88 as Helvetica above.
  EXPECT_NEAR(InkOf(ctx, {.stem_v = 0}, "l").across, 88, 3);
  EXPECT_NEAR(InkOf(ctx, {.x_height = 250}, "x").box.y1, 300, 9);
  EXPECT_NEAR(InkOf(ctx, {.flags = kSerif}, "H").box.y1, 662, 9);
  EXPECT_NEAR(InkOf(ctx, {.italic_angle = -60}, "I").box.x1 - InkOf(ctx, {}, "I").box.x1, 709, 9);
  // A positive angle leans the letter to the left, past the origin.
  EXPECT_LT(InkOf(ctx, {.italic_angle = 12}, "I").box.x0, 0);
}

TEST(FauxFont, AStemBelowTheRegularFaceOfItsKindDrawsThatFace) {
  test::TestContext ctx;
  struct Case {
    uint32_t flags;
    uint16_t stem_v;
    double stem;
  };
  // The first five stems lie below the regular face of their kind and are raised to it, as 50
  // becomes 84 for a serif face; the last two lie above it and are kept.
  for (const Case& c : {Case{kNonsymbolic, 50, 88},
                        {kItalic, 20, 88},
                        {kSerif, 50, 84},
                        {kSerif | kItalic, 50, 76},
                        {kSerif | kFixedPitch, 30, 51},
                        {kNonsymbolic, 140, 140},
                        {kSerif, 120, 120}}) {
    EXPECT_NEAR(InkOf(ctx, {.flags = c.flags, .stem_v = c.stem_v}, "l").across, c.stem, 5)
        << c.flags << " " << c.stem_v;
  }
}

TEST(FauxFont, SmallCapitalsTakeTheWidthOfTheLowercaseLetter) {
  test::TestContext ctx;
  resources::GlyphWidths widths{};
  // The widths are numbered from the space at 1, so l is at 108 - 32 + 1 = 77. The others stay 0.
  widths['l' - ' ' + 1] = 400;
  const IntRect box = InkOf(ctx, {.flags = kSmallCap, .x_height = 480}, "l", widths).box;
  EXPECT_NEAR(box.y1, 480, 9);
  EXPECT_NEAR(box.x1, 380, 25);
  // L has a width of 0 in this table, and such a glyph is left blank.
  EXPECT_TRUE(InkOf(ctx, {.flags = kSmallCap}, "L", widths).box.IsEmpty());
}

TEST(FauxFont, DrawsTheLigaturesThatItLacksFromTheirLettersWithinTheirWidths) {
  test::TestContext ctx;
  // The ligatures are numbered straight after the master glyphs, in the order of LigatureWidths.
  const uint32_t ff = resources::kMasterGlyphCount;
  const SharedRef<Font> font = New<FauxFont>(ctx, FontDescriptor{.stem_v = 88}, resources::kHelveticaWidths,
                                             LigatureWidths{600, 850, 0});
  const Ink f = InkOf(*font, "f");
  const Ink i = InkOf(*font, "i");
  const Ink two = InkOf(*font, ff);
  const Ink three = InkOf(*font, ff + 1);
  // Helvetica's f is 278 wide and its i 222, so the first ligature gives each f 300 and the second 328.
  EXPECT_NEAR(two.across, 2 * f.across, 10);
  EXPECT_NEAR(two.box.x0, f.box.x0, 10);
  EXPECT_NEAR(two.box.x1, 300 + f.box.x1, 40);
  EXPECT_NEAR(three.across, 2 * f.across + i.across, 15);
  EXPECT_NEAR(three.box.x1, 656 + i.box.x1, 40);
  // The third ligature has a width of 0 and is blank, as is the first one in a font made without
  // ligature widths.
  EXPECT_TRUE(InkOf(*font, ff + 2).box.IsEmpty());
  EXPECT_TRUE(InkOf(*New<FauxFont>(ctx, FontDescriptor{}, resources::kHelveticaWidths), ff).box.IsEmpty());
}

TEST(DesignSpace, MeetsTheStemFirstAndThenTheAdvance) {
  struct Case {
    int32_t stem, advance;
    uint16_t wider;
    double blended_stem, blended_advance;
  };
  // With a stem of 150 the wide pair of masters is blended half and half, (150 - 20) / 260, which
  // gives the largest advance, 900. With 120 the narrow pair gives the smallest, 350, and the
  // compression of 100 / 350 makes up the rest. A stem of 300 stops at the heaviest master's 280.
  for (const Case& c : {Case{100, 500, 0, 100, 500},
                        {20, 500, 0, 20, 500},
                        {150, 2000, 0, 150, 900},
                        {150, 1100, 1024, 150, 1100},
                        {120, 100, 0, 120, 350},
                        {300, 1000, 0, 280, 1000}}) {
    // Masters 0 and 1 are the narrow ones, light and heavy; 2 and 3 are the wide ones. A nonzero
    // value for the wide pair lets the fourth case reach 1100 where the third stops at 900.
    const DesignSpace space = {{20_fx, 220_fx, 20_fx, 280_fx},
                               {300_fx, 400_fx, 800_fx, 1000_fx},
                               {0, 0, 0, 0, 0, 0, c.wider, c.wider}};
    const GlyphFit fit = FitGlyph(space, c.stem, c.advance);
    const auto blend = [&](const auto& masters) {
      return std::inner_product(masters.begin(), masters.end(), fit.weights.begin(), 0_fx).ToDouble();
    };
    EXPECT_NEAR(blend(space.stems), c.blended_stem, 0.1);
    EXPECT_NEAR(blend(space.advances), c.blended_advance, 0.1);
    EXPECT_NEAR(fit.compression.ToDouble(), std::min(1.0, c.advance / c.blended_advance), 1e-3);
  }
}

}  // namespace
}  // namespace qv::fonts::substitution
