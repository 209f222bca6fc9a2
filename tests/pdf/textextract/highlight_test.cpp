/*
 * Turns ranges of text into highlight boxes, and drags into ranges of text, on pages built for
 * each test. A highlight test mostly reads a page to learn where its characters are, makes a range
 * from those positions and compares the rounded boxes. A selection test goes the other way, from
 * points and areas to a range, and compares it with the one found by reading. Pages must be added
 * before the first read, because the document is built once and then kept.
 */
#include "pdf/textextract/highlight.h"

#include "extraction_testing.h"
#include "pdf/textextract/selection_finder.h"

namespace qv::pdf::textextract {
namespace {

using test::TextLine;
using testing::ElementsAre;
using testing::IsEmpty;

class Highlight : public ExtractionTest {
 protected:
  /// The box of each quadrilateral, to the nearest point.
  std::vector<IntRect> Boxes(int32_t page, const TextRange& range) {
    // The loop below ends only on an exact match, so the output must be a whole number of fives.
    constexpr ptrdiff_t kPointsPerQuad = 5;
    const TextExtractContext& context = Context();
    PathPoints quads(ctx, 16);
    HighlightRange(context, quads, page, range);
    std::vector<IntRect> boxes;
    for (auto quad = quads.begin(); quad != quads.end(); quad += kPointsPerQuad) {
      const FixedRect box = PackedPointBounds({quad, quad + kPointsPerQuad});
      boxes.push_back({box.x0.Round(), box.y0.Round(), box.x1.Round(), box.y1.Round()});
    }
    return boxes;
  }

  std::vector<IntRect> BoxesOf(std::u32string_view part) { return Boxes(0, Read(0).RangeOf(part)); }

  /// A composite font whose glyphs are an em wide and high.
  test::PdfRef AddCompositeFont(const std::string& entries) {
    // /W and /DW are left out, so the width of 1,000 that PDF assumes applies to the glyphs.
    return pdf.Add(
        "<< /Subtype /Type0 " + entries +
        " /DescendantFonts [<< /Subtype /CIDFontType0 /BaseFont /None /FontDescriptor << /Flags 4 >> "
        "/CIDSystemInfo << /Registry (Test) /Ordering (Japan1) /Supplement 2 >> >>] >>");
  }
};

TEST_F(Highlight, CoversEachRunOfTheRangeOnce) {
  // The second (abcd) repeats the first in place and gets no box, and neither does the line of
  // spaces. At 20 points, -500 moves i by 10 to the right, yet h and i share one box from 100 to
  // 130.
  AddPage(TextLine(700, "(abcd) Tj 0.2 0 Td (abcd) Tj") + TextLine(650, "(  ) Tj") +
          TextLine(600, "(efg) Tj") + TextLine(500, "[(h) -500 (ijk)] TJ [/broken] TJ"));
  EXPECT_THAT(BoxesOf(U"cd  efghi"), ElementsAre(IntRect{120, 692, 140, 717}, IntRect{100, 592, 130, 617},
                                                 IntRect{100, 492, 130, 517}));
}

TEST_F(Highlight, GivesUpOnAPileOfRuns) {
  std::string shows;
  // Forty to a line, so that all of them stay on the page.
  for (int i = 1; i <= 5000; ++i) shows += i % 40 ? "(a) Tj " : "(a) Tj 0 -5 Td ";
  AddPage(TextLine(700, shows));
  // Each Tj is a run of its own, and a range from page 0 to page 1 takes in the whole of page 0.
  // So 5,000 runs ask for a box, and the output stops at 4,096.
  EXPECT_EQ(Boxes(0, {TextPosition{0}, TextPosition{1}}).size(), 4096u);
}

TEST_F(Highlight, BoxesFarTextWhereItIsDrawn) {
  const auto shows = [](int line) {
    return "(abcd) Tj 0 " + std::to_string(-line) + " Td [(ef) -500 (g)] TJ";
  };
  // The other pages come out at the same place: 2 × 80,350 - 160,000 = 700 on the second, 716,800
  // / 1,024 = 700 on the third, and on the fourth 2,500,000 / 1,000 × 20 = 50,000 takes -49,900 to
  // 100.
  AddPage(TextLine(700, shows(50)));
  // Twice the size, at half the size of font and line.
  AddPage("q 2 0 0 2 0 -160000 cm BT /F 10 Tf 50 80350 Td " + shows(25) + " ET Q");
  // At 1,024 times the size, under 0.00098, which is 1/1,024 in 16.16: each run reaches beyond 16.16.
  AddPage("0.00098 0 0 0.00098 0 0 cm BT /F 20480 Tf 102400 716800 Td " + shows(51200) + " ET");
  // Each run begins 50,000 units to the left, out of sight.
  AddPage(
      "BT /F 20 Tf 1 0 0 1 -49900 700 Tm [() -2500000 (abcd)] TJ 0 -50 Td [() -2500000 (ef) -500 (g)] TJ ET");
  const std::vector<IntRect> near = Boxes(0, Read(0).RangeOf(U"bcdef"));
  EXPECT_THAT(near, ElementsAre(IntRect{110, 692, 140, 717}, IntRect{100, 642, 120, 667}));
  EXPECT_EQ(Boxes(1, Read(1).RangeOf(U"bcdef")), near);
  EXPECT_EQ(Boxes(2, Read(2).RangeOf(U"bcdef")), near);
  EXPECT_EQ(Boxes(3, Read(3).RangeOf(U"bcdef")), near);
}

TEST_F(Highlight, SharesALigatureAmongItsLetters) {
  // Stretched by 3, a glyph is 30 wide: o lies at 300 to 330 and the ligature at 330 to 360, so
  // each of its three letters gets a whole 10.
  AddPage("3 0 0 1 0 0 cm " + TextLine(700, "(o" + test::kFfi + "x) Tj"));
  const TextPosition second_f = Read(0).positions.at(2);
  EXPECT_THAT(Boxes(0, {second_f, second_f.After()}), ElementsAre(IntRect{340, 692, 350, 717}));
  EXPECT_THAT(BoxesOf(U"of"), ElementsAre(IntRect{300, 692, 340, 717}));
  EXPECT_THAT(BoxesOf(U"ix"), ElementsAre(IntRect{350, 692, 390, 717}));
}

TEST_F(Highlight, KeepsToThePagesOfTheRange) {
  for (int i = 0; i < 5; ++i) AddPage(TextLine(700, "(abc) Tj"));
  // The start binds only on page 1 and the end only on page 3. Page 2 lies between them and is
  // covered whole.
  const TextRange range = {Read(1).RangeOf(U"b").start, Read(3).RangeOf(U"b").end};
  EXPECT_THAT(Boxes(0, range), IsEmpty());
  EXPECT_THAT(Boxes(1, range), ElementsAre(IntRect{110, 692, 130, 717}));
  EXPECT_THAT(Boxes(2, range), ElementsAre(IntRect{100, 692, 130, 717}));
  EXPECT_THAT(Boxes(3, range), ElementsAre(IntRect{100, 692, 120, 717}));
  EXPECT_THAT(Boxes(4, range), IsEmpty());
}

TEST_F(Highlight, LiesOnBothSidesOfVerticalText) {
  AddPage("BT /V 20 Tf 100 700 Td <706F6C34> Tj ET", "/V " + AddCompositeFont("/Encoding /UniJIS-UCS2-V"));
  // The text runs down from (100, 700) by 20 a glyph, so the second glyph fills 660 to 680,
  // centred on x = 100.
  EXPECT_THAT(BoxesOf(U"水"), ElementsAre(IntRect{90, 660, 110, 680}));
}

TEST_F(Highlight, AllowsForTextThatCannotBeRead) {
  const test::PdfRef cmap = pdf.AddStream("",
                                          "begincmap 1 begincodespacerange <00> <FF> endcodespacerange 1 "
                                          "begincidrange <00> <FF> 0 endcidrange endcmap");
  const test::PdfRef damaged = test::AddTextFont(pdf, "/KSC-EUC-H usecmap");
  AddPage(TextLine(700, "/C 20 Tf (ab) Tj /D 20 Tf (cd) Tj /F 20 Tf (ef) Tj"),
          "/C " + AddCompositeFont("/Encoding " + cmap) + " /D " + damaged);
  EXPECT_EQ(Read(0).text, U"ef");
  // Glyphs that gave no text still take up room: two of 20 and two of 10 move ef from 100 to 160.
  EXPECT_THAT(BoxesOf(U"ef"), ElementsAre(IntRect{160, 692, 180, 717}));
}

TEST_F(Highlight, SurvivesRunningOutOfMemory) {
  AddPage(TextLine(700, "(abc) Tj"));
  const std::string file = pdf.Build();
  const size_t failures = test::SweepAllocations(ctx, [&] {
    // The document and its caches are made inside the swept code, so that one attempt cannot lean
    // on what an earlier one cached.
    const TextDocument document(ctx, file);
    PathPoints quads(ctx, 16);
    HighlightRange(document.context, quads, 0, {{0}, {1}});
    EXPECT_FALSE(quads.empty());
  });
  // Without a single failed allocation the sweep would have shown nothing.
  EXPECT_GT(failures, 0u);
}

class Selection : public ExtractionTest {
 protected:
  Selection() {
    for (int i = 0; i < 3; ++i) AddPage(TextLine(700, "(abcde) Tj") + TextLine(600, "(fghij) Tj"));
  }

  std::optional<TextRange> Find(const SelectionRequest& request, int32_t missing_page = -1) {
    // The default of -1 matches no page, so then none is missing.
    return FindSelection(Context(), request, [&](int32_t page) { return page != missing_page; });
  }

  std::optional<TextRange> Drag(FixedPoint a, FixedPoint b) {
    // Both ends get the same area, the box that the two points span, whichever way the drag went.
    const FixedRect area = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return Find({{0, a, area}, {0, b, area}});
  }
};

TEST_F(Selection, RunsBetweenTheCharactersNearestToTheEndsOfTheDrag) {
  const PageText page = Read(0);
  EXPECT_EQ(Drag({112_fx, 710_fx}, {138_fx, 700_fx}), page.RangeOf(U"bcd"));
  // This drag goes up, from g to d, and the range still runs in reading order.
  EXPECT_EQ(Drag({112_fx, 600_fx}, {138_fx, 710_fx}), page.RangeOf(U"defg"));
  // The area from 630 to 680 lies between the two lines and touches neither.
  EXPECT_EQ(Drag({112_fx, 680_fx}, {138_fx, 630_fx}), std::nullopt);
}

TEST_F(Selection, GoesAsFarAsTheCoveredTextWhereAnEndPageHasNone) {
  // An area runs from its point to the edges of the page, right and down on the first page, left
  // and up on the last. Those of the margins thus lie clear of both lines of text.
  const SelectionRequest::End from_h = {0, {125_fx, 605_fx}, {125_fx, 0_fx, 612_fx, 605_fx}};
  const SelectionRequest::End from_margin = {0, {125_fx, 50_fx}, {125_fx, 0_fx, 612_fx, 50_fx}};
  const SelectionRequest::End to_b = {2, {115_fx, 705_fx}, {0_fx, 705_fx, 115_fx, 792_fx}};
  const SelectionRequest::End to_margin = {2, {115_fx, 750_fx}, {0_fx, 750_fx, 115_fx, 792_fx}};
  const TextPosition h = Read(0).RangeOf(U"h").start;
  const TextRange middle = Read(1).RangeOf(U"abcdefghij");
  const TextPosition b = Read(2).RangeOf(U"b").end;

  EXPECT_EQ(Find({from_h, to_b}), (TextRange{h, b}));
  EXPECT_EQ(Find({from_h, to_margin}), (TextRange{h, middle.end}));
  EXPECT_EQ(Find({from_margin, to_b}), (TextRange{middle.start, b}));
  EXPECT_EQ(Find({from_margin, to_margin}), middle);
  // Neither end page offers text and the page between them is missing, so nothing is left to
  // select.
  EXPECT_EQ(Find({from_margin, to_margin}, 1), std::nullopt);
}

}  // namespace
}  // namespace qv::pdf::textextract
