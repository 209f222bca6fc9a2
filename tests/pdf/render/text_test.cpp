/*
 * Draws text through Type 3, Type 1 and composite fonts and compares the result with rectangles,
 * or with the same glyphs drawn another way. Most of the pages use /F, a Type 3 font whose "a" is
 * a plain square, so that pen positions can be worked out by hand; /H supplies real outlines for
 * strokes and clips. Resources are built first, because the fonts become objects of the file that
 * a drawing then reads. Some documents are drawn twice, since a second drawing may skip marks that
 * the first one painted.
 */
#include "support/drawing.h"
#include "support/scratch_home.h"
#include "type3_fonts.h"

namespace qv::test {
namespace {

using namespace pdf::render;

/// Half an em on each side.
const std::string kSquare = "0 0 8 8 re f";
// Painted after text in a clipping mode, this shows what the clip lets through. The leading space
// lets it follow an operator directly.
const std::string kFlood = " 0 0 100 100 re f";

class TextDrawing : public DrawingTest {
 protected:
  /// Resources in which F is that font, and H a font with outlines.
  std::string Fonts(const std::string& font) {
    // The page's fonts and the graphics state /Font refer to this one object.
    const PdfRef f = pdf.Add(font);
    return "/Font << /F " + f +
           " /H << /Subtype /Type1 /BaseFont /Helvetica >> >> /ExtGState << /Font << /Font [" + f +
           " 8] >> /Half << /ca 0.5 >> /Overlap << /ca 0.5 /TK false >> >>";
  }
  std::string Squares(const std::string& kind = kShapeGlyph) { return Fonts(Type3Font(pdf, kind + kSquare)); }
};

TEST_F(TextDrawing, SetsGlyphsWhereTheTextStateSays) {
  // At size 8 a square is 4 by 4 and the pen advances by 8. With 2 Tc and 5 Tw, "a" takes 10 and
  // the space 15, so the second square stands at 10 + 25 = 35. In the TJ case the pen goes 10, 18,
  // 26, 34, then back 2 for the 250 and on 4 for the -500, to 36. A missing font leaves the former
  // font and its size in force, and invisible text still advances.
  const struct {
    std::string text;
    std::string rectangles;
  } cases[] = {
      {"(aa) Tj (a) Tj", "10 50 4 4 re 18 50 4 4 re 26 50 4 4 re"},
      {"2 Tc 5 Tw (a a) Tj", "10 50 4 4 re 35 50 4 4 re"},
      {"50 Tz 2 Tc 6 Tw (a a) Tj", "10 50 2 4 re 23 50 2 4 re"},
      {"2 Ts (a) Tj", "10 52 4 4 re"},
      {"[(a) -1000 (a) 250] TJ [-500] TJ (a) Tj", "10 50 4 4 re 26 50 4 4 re 36 50 4 4 re"},
      {"(a) Tj 1 -10 TD (a) Tj T* (a) Tj", "10 50 4 4 re 11 40 4 4 re 11 30 4 4 re"},
      {"20 TL (a) ' 3 1 (a a) \"", "10 30 4 4 re 10 10 4 4 re 31 10 4 4 re"},
      {"0 2 -2 0 50 10 Tm 1 Ts (aa) Tj", "40 10 8 8 re 40 26 8 8 re"},
      {"/Missing 30 Tf (a) Tj", "10 50 4 4 re"},
      {"3 Tr (a) Tj 0 Tr (a) Tj", "18 50 4 4 re"},
      {"1 Tr (a) Tj", "10 50 4 4 re"},
      {"/H 30 Tf /Font gs (a) Tj", "10 50 4 4 re"},
      {"ET BT (a) Tj", "0 0 4 4 re"},
  };
  // Both kinds of glyph must land on the same places, whether from a bitmap or played on the page.
  for (const std::string& kind : {kShapeGlyph, kColoredGlyph}) {
    const std::string resources = Squares(kind);
    for (const auto& [text, rectangles] : cases) {
      const Picture picture = Paint("BT /F 8 Tf 10 50 Td " + text + " ET", resources);
      EXPECT_LE(LargestDifference(picture, Paint(rectangles + " f")), 1) << kind << text;
    }
  }
}

// A BT starts at the origin whatever stood before it, as every reader places that text; text shown without a
// BT goes on from where positioning left it.
TEST_F(TextDrawing, ABTStartsAtTheOriginAndTextWithoutOneWhereItWasPlaced) {
  // A lone ET changes no position, as the last case shows, while a BT discards even a Tm and Td
  // given just before it.
  const struct {
    std::string content;
    std::string rectangles;
  } cases[] = {
      {"10 50 Td BT (a) Tj ET", "0 0 4 4 re"},
      {"1 0 0 1 10 50 Tm 2 -10 Td BT (a) Tj ET", "0 0 4 4 re"},
      {"20 TL 1 0 0 1 10 50 Tm T* BT (a) Tj ET", "0 0 4 4 re"},
      {"1 0 0 1 10 50 Tm 2 -10 Td (a) Tj", "12 40 4 4 re"},
      {"20 TL 1 0 0 1 10 50 Tm T* (a) Tj", "10 30 4 4 re"},
      {"10 50 Td (a) Tj ET BT (a) Tj ET", "10 50 4 4 re 0 0 4 4 re"},
      {"BT 10 50 Td (a) Tj ET 20 30 Td BT (a) Tj ET", "10 50 4 4 re 0 0 4 4 re"},
      {"BT 10 50 Td (a) Tj ET 1 0 0 1 20 30 Tm (a) Tj", "10 50 4 4 re 20 30 4 4 re"},
      {"10 50 Td [(a)] TJ", "10 50 4 4 re"},
      {"ET 10 50 Td ET (a) Tj ET", "10 50 4 4 re"},
  };
  const std::string resources = Squares();
  for (const auto& [content, rectangles] : cases) {
    const Picture picture = Paint("/F 8 Tf " + content, resources);
    EXPECT_LE(LargestDifference(picture, Paint(rectangles + " f")), 1) << content;
  }
}

TEST_F(TextDrawing, ZapfDingbatsFillsThePublishedBoxesOfItsGlyphs) {
  // The black square, a73, whose box is 35 0 726 691 in thousandths of the em: the font matrix of 1/1000
  // keeps its precision, where 16.16 would hold it as 65/65536 and draw the square 0.99182 of that.
  const Picture square =
      Paint("BT /F 100 Tf 0 10 Td (n) Tj ET", Fonts("<< /Subtype /Type1 /BaseFont /ZapfDingbats >>"));
  // Held as 65/65536, the right edge would fall at 72.006 instead of 72.6, and the pixels along it
  // would be off by about 150 levels, far beyond this tolerance.
  EXPECT_LE(LargestDifference(square, Paint("3.5 10 69.1 69.1 re f")), 8);
}

TEST_F(TextDrawing, TextInAFontThatCannotBeMadeIsLeftOut) {
  const std::string composite = "/Subtype /Type0 /Encoding /Identity-H /DescendantFonts ";
  // In turn: a name that is an array, a font file that is a number, a last character before the
  // first, a null descendant, and a character collection that is unknown and has no embedded
  // program.
  const std::string damaged[] = {
      "/Subtype /Type1 /BaseFont [/Helvetica]",
      "/Subtype /Type1 /BaseFont /Any /FirstChar 97 /LastChar 97 /Widths [500] /FontDescriptor << /FontFile "
      "5 >>",
      "/Subtype /Type1 /BaseFont /Any /FirstChar 98 /LastChar 97 /Widths [500] /FontDescriptor << /Flags 32 "
      ">>",
      composite + "[null]",
      composite +
          "[<< /Subtype /CIDFontType2 /BaseFont /Any /CIDSystemInfo << /Registry (A) /Ordering (B) "
          "/Supplement 0 >> >>]",
  };
  std::string resources = Squares();
  for (size_t i = 0; i < std::size(damaged); ++i) {
    // The 9 is the length of the text searched for. The first match is the page's font dictionary;
    // the graphics state called /Font comes later in the string.
    resources.insert(resources.find("/Font << ") + 9,
                     "/B" + std::to_string(i) + " << " + damaged[i] + " >> ");
  }
  const std::string after = " /F 8 Tf (a) Tj ET";
  // The good "a" is expected at the starting point, so text that is left out must not move the
  // pen.
  const Picture expected = Paint("10 50 4 4 re f");
  for (size_t i = 0; i < std::size(damaged); ++i) {
    const Picture picture =
        Paint("BT 10 50 Td /B" + std::to_string(i) + " 8 Tf (aa) Tj [(a) -1000 (a)] TJ" + after, resources);
    EXPECT_LE(LargestDifference(picture, expected), 1) << damaged[i];
  }
  // With no font before it, a font that the resources lack is one that cannot be made.
  EXPECT_LE(LargestDifference(Paint("BT 10 50 Td /Missing 8 Tf (aa) Tj" + after, resources), expected), 1);
  // Showing text before any Tf is an error, unlike naming a font that cannot be made.
  EXPECT_EQ(Draw("BT 10 50 Td (a) Tj" + after, resources).error, ErrorRecord(RuntimeCode::Malformed));
  EXPECT_GT(SweepDrawing(
                File("BT 10 50 Td /Missing 8 Tf (a) Tj /B0 8 Tf (a) Tj /B3 8 Tf (a) Tj" + after, resources)),
            20);
}

TEST_F(TextDrawing, WritesDownwardsFromTheVerticalOrigin) {
  const PdfRef program = pdf.AddStream("", ReadFile(VELMORA_FONT_PROGRAMS "/seed.ttf"));
  const auto font = [&](const std::string& encoding) {
    return Fonts("<< /Subtype /Type0 /Encoding " + encoding +
                 R"( /DescendantFonts [<< /Subtype /CIDFontType2 /BaseFont /Seed
        /DW 500 /DW2 [750 -1000] /CIDSystemInfo << /Registry (Test) /Ordering (Identity) /Supplement 0 >>
        /FontDescriptor << /FontFile2 )" +
                 program + " >> >>] >>");
  };
  // The vertical origin is half the width, 250, across and 750 up, which at size 20 puts the glyph
  // 5 left of and 15 below the pen: (45, 80). One step is -20 from /DW2 and -2 from Tc, and the
  // 500 in the array adds -10, hence the moves of -22 and -32.
  const Picture vertical =
      Paint("BT /F 20 Tf -2 Tc 50 95 Td [<00020002> 500 <0002>] TJ ET", font("/Identity-V"));
  EXPECT_GT(vertical.Ink(), 0);
  EXPECT_EQ(vertical, Paint("BT /F 20 Tf 45 80 Td <0002> Tj 0 -22 Td <0002> Tj 0 -32 Td <0002> Tj ET",
                            font("/Identity-H")));
}

// A program whose glyf table is cut short, by its own directory or where the data ends, draws the glyphs that
// lie within it; the others are blank, and the rest of the page draws.
TEST_F(TextDrawing, AGlyfTableCutShortDrawsTheGlyphsWithinIt) {
  const std::string whole = ReadFile(VELMORA_FONT_PROGRAMS "/seed.ttf");
  // The directory's record of glyf, and where 'a' (glyph 4) begins in the table and where it ends.
  constexpr size_t kGlyfRecord = 12 + 16 * 5;
  constexpr uint32_t kStartOfA = 504;
  const auto read32 = [&](size_t at) {
    uint32_t value = 0;
    // The cast to an unsigned byte keeps bytes above 127 from being sign-extended into the higher
    // ones.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(whole.at(at + i));
    return value;
  };
  // The record's place is fixed by hand, so a font program with another table order has to stop
  // the test here.
  ASSERT_EQ(whole.substr(kGlyfRecord, 4), "glyf");
  const uint32_t glyf_offset = read32(kGlyfRecord + 8);
  std::string shortened = whole;
  // Writes the table length 604 as the big-endian bytes 00 00 02 5C. The table now ends 100 bytes
  // into "a", though its data is still there.
  for (size_t i = 0; i < 4; ++i)
    shortened[kGlyfRecord + 12 + i] = static_cast<char>((kStartOfA + 100) >> (24 - 8 * i));
  // Here the directory keeps its full length and the data itself ends at that same byte.
  const std::string truncated = whole.substr(0, glyf_offset + kStartOfA + 100);

  const auto font = [&](const std::string& program) {
    return Fonts(
        "<< /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2 /BaseFont "
        "/Seed /CIDSystemInfo << /Registry (Test) /Ordering (Identity) /Supplement 0 >> /FontDescriptor << "
        "/FontFile2 " +
        pdf.AddStream("", program) + " >> >>] >>");
  };
  const Picture expected = Paint("BT /F 40 Tf 10 50 Td <0003> Tj ET 0 0 5 5 re f", font(whole));
  EXPECT_GT(expected.Ink(), 100);
  // Glyph 3 lies before the cut and must match the whole font's; glyph 4 crosses it and stays
  // blank. The small rectangle proves that the page goes on.
  for (const std::string& cut : {shortened, truncated}) {
    EXPECT_EQ(Paint("BT /F 40 Tf 10 50 Td <00030004> Tj ET 0 0 5 5 re f", font(cut)), expected);
  }
}

TEST_F(TextDrawing, MovesToTheNextPixelAtThreeQuarters) {
  // The two directions differ. Across, 10.74 stays at 10 and 10.76 goes to 11; upwards, the change
  // comes somewhere between 50.4 and 50.6.
  EXPECT_EQ(Paint("BT /F 8 Tf 10.74 50.4 Td (a) Tj ET", Squares()).InkBounds(), (IntRect{10, 50, 14, 54}));
  EXPECT_EQ(Paint("BT /F 8 Tf 10.76 50.6 Td (a) Tj ET", Squares()).InkBounds(), (IntRect{11, 51, 15, 55}));
}

TEST_F(TextDrawing, CopiesBitmapsOfEveryWidth) {
  const std::string resources = Fonts(Type3Font(pdf, kShapeGlyph + "0 0 16 16 re f"));
  // The glyph fills its em, so its bitmap is as many pixels wide as the size, which takes the
  // copying across byte and word boundaries such as 8 to 9 and 32 to 33.
  for (int32_t size = 1; size < 40; ++size) {
    const Picture picture = Paint("BT /F " + std::to_string(size) + " Tf 1 1 Td (a) Tj ET", resources);
    EXPECT_EQ(picture.Ink(), size * size);
    EXPECT_EQ(picture.InkBounds(), (IntRect{1, 1, size + 1, size + 1}));
  }
  // The square covers x from -400 to 500 and y from -870 to 30. At scale 3 the page shows all 300
  // columns of it but just the top 30 * 3 rows.
  EXPECT_EQ(Paint("BT /F 900 Tf -400 -870 Td (a) Tj ET", resources, {.scale = 3_fx}).Ink(), 300 * 90);
}

TEST_F(TextDrawing, OverlapsShowOnlyWithoutKnockout) {
  // A Tc of -8 cancels the advance, so both squares cover the same place. Knocked out, they darken
  // it once, to 128; with /TK false the second halves that again, to 64.
  const std::string text = " gs BT /F 8 Tf -8 Tc (aa) Tj ET";
  EXPECT_NEAR(Paint("/Half" + text, Squares()).At(1, 1).red, 128, 1);
  EXPECT_NEAR(Paint("/Overlap" + text, Squares()).At(1, 1).red, 64, 1);
}

TEST_F(TextDrawing, CulledTextStillMovesThePen) {
  // The pen starts at -90, gains 8 for the glyph, 8 for the -1000 and 84 for the -10500, and so
  // reaches 10. The second drawing still counts four marks but paints one, and the visible glyph
  // must not shift for it.
  DrawnDocument document(ctx,
                         File("BT /F 8 Tf -90 50 Td [(a) -1000] TJ [-10500] TJ () Tj (a) Tj ET", Squares()));
  const Drawing first = document.Draw();
  const Drawing second = document.Draw();
  EXPECT_EQ(first.picture.InkBounds(), (IntRect{10, 50, 14, 54}));
  EXPECT_EQ(second.picture, first.picture);
  EXPECT_EQ(second.marks, 4);
  EXPECT_EQ(first.painted.size(), 4u);
  EXPECT_EQ(second.painted.size(), 1u);
}

TEST_F(TextDrawing, FillsStrokesAndClipsByMode) {
  const std::string resources = Squares();
  // The stem of the letter is about ten pixels wide.
  const auto show = [&](int mode, const std::string& after) {
    return Paint(
        "q 1 0 0 rg 0 0 1 RG 4 w BT /H 100 Tf 30 10 Td " + std::to_string(mode) + " Tr (I) Tj ET " + after,
        resources);
  };
  const IntRect stem = show(0, "").InkBounds();
  const int32_t middle = (stem.x0 + stem.x1) / 2;
  for (int mode = 0; mode < 8; ++mode) {
    // Modes 4 to 7 repeat 0 to 3 with clipping added. Mode 6 fills, strokes and clips; mode 7
    // clips alone; mode 3 does nothing.
    const bool fills = mode % 2 == 0, strokes = mode % 4 == 1 || mode % 4 == 2, clips = mode >= 4;
    const Picture picture = show(mode, "");
    EXPECT_EQ(picture.At(middle, 40), fills ? kRed : kWhite) << mode;
    EXPECT_EQ(picture.At(stem.x0, 40) == kBlue, strokes) << mode;
    EXPECT_EQ(picture.At(stem.x1 - 1, 40) == kBlue, strokes) << mode;

    // Without a clip the green covers the page; with one it stays within the stem, and (10, 40)
    // remains white. The black square after Q shows that both clip and colour are restored.
    const Picture flooded = show(mode, "0 1 0 rg" + kFlood + " Q 0 0 5 5 re f");
    EXPECT_EQ(flooded.At(middle, 40), kGreen) << mode;
    EXPECT_EQ(flooded.At(10, 40), clips ? kWhite : kGreen) << mode;
    EXPECT_EQ(flooded.At(1, 1), kBlack) << mode;
  }
}

TEST_F(TextDrawing, StrokesInPlaceUnderAStrongMagnification) {
  const std::string resources = Squares();
  const Picture plain = Paint("2 w BT /H 30 Tf 1 Tr 75 75 Td (I) Tj ET", resources, {.scale = 4_fx});
  // Times 300, these figures give the plain page's size 30 and position 75, and a line width of
  // 2.001, so the strokes must begin at the same pixel.
  const Picture magnified = Paint("300 0 0 300 0 0 cm 0.00667 w BT /H 0.1 Tf 1 Tr 0.25 0.25 Td (I) Tj ET",
                                  resources, {.scale = 4_fx});
  EXPECT_EQ(magnified.InkBounds().x0, plain.InkBounds().x0);
}

TEST_F(TextDrawing, ClipCoincidesWithTheFilledText) {
  const std::string resources = Squares();
  // The text begins with the operator Tr, and the callers put the mode digit before it.
  const std::string text = " Tr /H 20 Tf 0.9 0.4 -0.2 1 5 10 Tm (Fog) Tj 0 30 Td [(j) -900 (Q)] TJ ET";
  const Picture filled = Paint("1.3 0 0 1.1 0 0 cm BT 0" + text, resources);
  EXPECT_GT(filled.Ink(), 100);
  // Where glyphs of two strings overlap, one mark over another rounds unlike the one coverage of both.
  EXPECT_LE(LargestDifference(Paint("1.3 0 0 1.1 0 0 cm BT 7" + text + kFlood, resources), filled), 1);
  EXPECT_GT(SweepDrawing(File("1.3 0 0 1.1 0 0 cm BT 7" + text + kFlood, resources)), 10);
}

TEST_F(TextDrawing, ClippingTextWithoutGlyphsLetsNothingThrough) {
  // A string that adds no visible glyph still makes the clip empty. It is drawn twice because the
  // second drawing may skip marks off the page, and the clip must close all the same.
  for (const std::string text : {"() Tj", "500 0 Td (a) Tj"}) {
    DrawnDocument document(ctx, File("BT /F 8 Tf 7 Tr " + text + " ET" + kFlood, Squares()));
    EXPECT_EQ(document.Draw().picture.Ink(), 0) << text;
    EXPECT_EQ(document.Draw().picture.Ink(), 0) << text;
  }
  // With no string shown at all, the clip stays as it was and the flood covers all 100 * 100
  // pixels.
  EXPECT_EQ(Paint("BT /F 8 Tf 7 Tr ET" + kFlood, Squares()).Ink(), 10000);
}

TEST_F(TextDrawing, GreeksWhatIsTooSmall) {
  const std::string resources = Squares();
  const DrawingOptions greeked = {.greeking_size = 4_fx};
  const auto show = [](const std::string& text) { return "BT 10 50 Td " + text + " Tj ET"; };
  // Ten digits of 0.556 em, in a half-grey bar of 0.65 of the box's 1.25 em.
  EXPECT_NEAR(Paint(show("/H 3 Tf (1111111111)"), resources, greeked).Ink(), 16.68 * 2.4375 / 2, 0.3);
  EXPECT_EQ(Paint(show("/H 3 Tf (    )"), resources, greeked).Ink(), 0);
  // Size 4 is not below the limit of 4, and the Type 3 font is drawn in full even at size 2.
  for (const std::string text : {"/H 4 Tf (1111)", "/F 2 Tf (aa)"}) {
    EXPECT_EQ(Paint(show(text), resources, greeked), Paint(show(text), resources)) << text;
  }
}

TEST_F(TextDrawing, NeedsAFont) { EXPECT_EQ(Draw("BT (a) Tj ET").error, RuntimeCode::Malformed); }

TEST_F(TextDrawing, ReportsAFontWithoutGlyphsAndStaysPut) {
  const std::string font =
      R"(<< /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2
      /BaseFont /Absent /CIDSystemInfo << /Registry (Test) /Ordering (Identity) /Supplement 0 >>
      /FontDescriptor << /FontName /Absent /Flags 4 >> >>] >>)";
  // Each of the two strings gives one event, whatever its number of glyphs, even in the invisible
  // mode. The letter after them must stand at the origin.
  const Drawing drawing = Draw("BT /F 8 Tf (aa) Tj 3 Tr (aa) Tj 0 Tr /H 20 Tf (I) Tj ET", Fonts(font));
  EXPECT_EQ(drawing.error, std::nullopt);
  EXPECT_EQ(drawing.events, std::vector(2, kUnusableFontEvent));
  EXPECT_EQ(drawing.picture, Paint("BT /H 20 Tf (I) Tj ET", Fonts(font)));
}

TEST_F(TextDrawing, OnlyColouredGlyphsChooseTheirColourAndReportEvents) {
  const std::string text = "1 0 0 rg BT /F 8 Tf (a) Tj ET 50 50 5 5 re f";
  const std::string resources = "/Resources << /ExtGState << /G << /BM /Screen >> >> >>";
  const Drawing shape =
      Draw(text, Fonts(Type3Font(pdf, kShapeGlyph + "/G gs 0 0 1 rg " + kSquare, resources)));
  // After d1 the glyph takes the colour of the text: its own blue and its blend mode have no
  // effect, and no event arises.
  EXPECT_EQ(shape.picture.At(1, 1), kRed);
  EXPECT_TRUE(shape.events.empty());
  const Drawing colored =
      Draw(text, Fonts(Type3Font(pdf, kColoredGlyph + "/G gs 0 0 1 rg " + kSquare, resources)));
  EXPECT_EQ(colored.picture.At(1, 1), kBlue);
  // The colour that a glyph sets must not outlast it.
  EXPECT_EQ(colored.picture.At(51, 51), kRed);
  EXPECT_EQ(colored.events, std::vector{kBlendModeEvent});
}

TEST_F(TextDrawing, GlyphsOfAFontWithoutResourcesNameThoseOfThePage) {
  const std::string text = "BT /F 8 Tf 10 50 Td (a) Tj ET";
  const std::string letter = "BT /H 16 Tf (I) Tj ET";
  // Within the glyph 16 units are one em, so a letter of size 16 there equals one of size 8 on the
  // page.
  const std::string resources = Fonts(Type3Font(pdf, kShapeGlyph + letter));
  const Picture picture = Paint(text, resources);
  EXPECT_LE(LargestDifference(picture, Paint("BT /H 8 Tf 10 50 Td (I) Tj ET", resources)), 1);
  EXPECT_NE(picture, Paint(""));
  // An empty dictionary still counts as the font's own resources, so /H is not looked up on the
  // page.
  EXPECT_EQ(Paint(text, Fonts(Type3Font(pdf, kShapeGlyph + letter, "/Resources << >>"))), Paint(""));
  EXPECT_GT(SweepDrawing(File(text, resources)), 10);
}

TEST_F(TextDrawing, TextWithinAGlyphLeavesTheOuterTextAlone) {
  const std::string inner = Type3Font(pdf, kShapeGlyph + kSquare);
  const std::string outer = Type3Font(pdf, kColoredGlyph + "BT /I 16 Tf (a) Tj ET",
                                      "/Resources << /Font << /I " + inner + " >> >>");
  // The inner text has its own matrices. If it changed the outer ones, the second square would
  // miss 18 or the Td would not start from the line's beginning at 10.
  EXPECT_EQ(Paint("BT /F 8 Tf 10 50 Td (a) Tj (a) Tj 0 10 Td (a) Tj ET", Fonts(outer)),
            Paint("10 50 4 4 re 18 50 4 4 re 10 60 4 4 re f"));
}

}  // namespace
}  // namespace qv::test
