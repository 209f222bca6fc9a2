/*
 * Builds small TrueType fonts in memory, table by table, and checks the outlines, glyph names and
 * code mappings read from them. A test's glyph goes through Outline to Load, which stores it as
 * glyph 3, and DescribeOutline turns the drawn result into text. Tables that a test puts in
 * tables_ must be there before it loads the font. The outline text tells three outcomes apart: "Z"
 * for a glyph with nothing to draw, an empty string for one that breaks a limit, and "error 2" for
 * data that runs out of bounds.
 */
#include "fonts/truetype.h"

#include <gmock/gmock.h>

#include "fonts/font_test_support.h"
#include "support/test_context.h"

namespace qv::fonts::parsers {
namespace {

using ::testing::ElementsAre;

struct DesignPoint {
  int x, y;
  bool on_curve = true;
};

Bytes Header(int contours) { return Words({contours, 0, 0, 100, 100}); }
// The length word comes first, so an empty program still takes two bytes.
Bytes Program(const Bytes& code) { return Words({static_cast<int>(code.size())}) + code; }

// Encodes one contour. Each flag byte holds just the on-curve bit, so every coordinate is a full
// word that gives the distance from the previous point, the first one from the origin. Triangle's
// x values 0, 64, 0 are stored as 0, 64, -64.
Bytes Simple(const std::vector<DesignPoint>& points, const Bytes& code = {}) {
  Bytes flags, xs, ys;
  DesignPoint last = {0, 0};
  for (const DesignPoint& point : points) {
    flags.push_back(point.on_curve);
    xs = xs + Words({point.x - last.x});
    ys = ys + Words({point.y - last.y});
    last = point;
  }
  // The contour is described by the index of its last point, not by a count, so the list of points
  // must not be empty.
  return Header(1) + Words({static_cast<int>(points.size() - 1)}) + Program(code) + flags + xs + ys;
}

Bytes Triangle(const Bytes& code = {}) { return Simple({{0, 0}, {64, 0}, {0, 32}}, code); }

/// Flags of components, all with word arguments.
constexpr int kMatch = 0x01, kOffset = 0x03, kRound = 0x04, kScale = 0x08, kMore = 0x20, kTwoByTwo = 0x80;
// kMatch lacks the bit 0x02 that kOffset has, so its two arguments are point numbers to bring
// together instead of a distance.
constexpr int kProgram = 0x100, kScaledOffset = 0x800;
// Component scales have 14 fractional bits: 0x4000 is 1 and 0x2000 is 0.5.
constexpr int kHalf = 0x2000, kOne = 0x4000;

/// Shifts point 1 by 2 hinted pixels along x.
const Bytes kShiftSecondPoint = {0xB1, 1, 128, 0x38};

class TrueTypeTest : public ::testing::Test {
 protected:
  /// Glyphs 0 to 2 are empty, a triangle and the triangle at half size. The em has 256 units.
  SharedRef<Font> Load(const Bytes& last_glyph = {}) {
    Bytes glyf, loca = Words({0});
    for (const Bytes& glyph :
         {Bytes{}, Triangle(), Header(-1) + Words({kOffset | kScale, 1, 0, 0, kHalf}), last_glyph}) {
      // The short form of loca stores offsets divided by two, so each glyph is padded to an even
      // size. The table has one entry more than there are glyphs, as each glyph ends where the
      // next starts.
      glyf = glyf + glyph + Bytes(glyph.size() % 2);
      loca = loca + Words({static_cast<int>(glyf.size() / 2)});
    }
    std::map<std::string, Bytes> tables = tables_;
    // Inserting leaves existing keys alone, so a table from tables_ wins over the default of the
    // same name.
    tables.insert({{"glyf", glyf},
                   {"loca", loca},
                   {"head", Bytes(12) + Words({0x5F0F, 0x3CF5, 0, 256}) + Bytes(16) +
                                Words({0, 0, 256, 128}) + Bytes(10)},
                   {"hhea", Words({1, 0, 256, -128}) + Bytes(26) + Words({1})},
                   {"hmtx", Words({128, 0, 0, 0, 0})},
                   {"maxp", Words({1, 0, 4, 4, 2, 6, 2, 2, 0, 0, 0, 0, 8, 0, 1, 2})}});
    // Keeping the file in a member lets a test change its bytes and load it again.
    return LoadFont(ctx_, bytes_ = Sfnt(tables));
  }

  /// By default a unit is a quarter of a pixel, and so one hinted pixel.
  std::string Outline(const Bytes& glyph, const Matrix& matrix = Matrix::Scale(0.25_fx, 0.25_fx)) {
    // Glyph 3 is the last one in the font, the one that Load received.
    return DescribeOutline(ctx_, *Load(glyph), 3, matrix);
  }

  test::TestContext ctx_;
  TransientHeap::Frame frame_{ctx_.Arena()};
  std::map<std::string, Bytes> tables_;
  Bytes bytes_;
};

constexpr char kTriangle[] = "M 0 0 L 16 0 L 0 8 L 0 0 Z";

TEST_F(TrueTypeTest, TurnsQuadraticContoursIntoCubics) {
  // In pixels the curve runs from (0, 0) to (3, 3) with its control point at (3, 0). The cubic's
  // control points lie two thirds of the way from each end to that point, at (2, 0) and (3, 1).
  EXPECT_EQ(Outline(Simple({{0, 0}, {12, 0, false}, {12, 12}})), "M 0 0 C 2 0 C 3 1 C 3 3 L 0 0 Z");
  // A contour that starts off the curve begins at its first point on the curve, here the second
  // one, and reaches the leading control point last.
  EXPECT_EQ(Outline(Simple({{12, 0, false}, {12, 12}, {0, 0}})), "M 3 3 L 0 0 C 2 0 C 3 1 C 3 3 L 3 3 Z");
  // With no point on the curve, the outline starts midway between the first two, at (12, 0) units
  // or (3, 0) pixels, and every further midpoint becomes an end of a curve.
  EXPECT_EQ(Outline(Simple({{0, 0, false}, {24, 0, false}, {0, 24, false}})),
            "M 3 0 C 5 0 C 5 1 C 3 3 C 1 5 C 0 5 C 0 3 C 0 1 C 1 0 C 3 0 Z");
  EXPECT_EQ(Outline(Simple({{0, 0}, {12, 12}})), "Z");
  EXPECT_EQ(Outline({}), "Z");
  EXPECT_EQ(Outline(Header(0)), "Z");
}

// The program moves point 1 from 64 to 66 units, which is 16.5 pixels. Flips and turns come after
// hinting, so the shift follows the glyph's own x axis, even where that points along y. In the
// large case 64 units are 100 hinted pixels, the shift makes them 102, and doubling gives 204.
TEST_F(TrueTypeTest, HintsUprightAndThenAppliesTheRestOfTheMatrix) {
  const Bytes glyph = Triangle(kShiftSecondPoint);
  EXPECT_EQ(Outline(glyph), "M 0 0 L 16.5 0 L 0 8 L 0 0 Z");
  EXPECT_EQ(Outline(glyph, Matrix::Scale(0.25_fx, -0.25_fx)), "M 0 0 L 16.5 0 L 0 -8 L 0 0 Z");
  EXPECT_EQ(Outline(glyph, {0_fx, 0.25_fx, -0.25_fx, 0_fx}), "M 0 0 L 0 16.5 L -8 0 L 0 0 Z");
  // An em of 800 pixels is hinted at 400.
  EXPECT_EQ(Outline(glyph, Matrix::Scale(3.125_fx, 3.125_fx)), "M 0 0 L 204 0 L 0 100 L 0 0 Z");
}

TEST_F(TrueTypeTest, DrawsUnhintedWhenAProgramFails) {
  const Bytes undefined = {0x7B};
  // The shift runs before the undefined instruction, yet it must not show: a failure discards what
  // the program has already moved.
  EXPECT_EQ(Outline(Triangle(kShiftSecondPoint + undefined)), kTriangle);
  // When prep or fpgm fails, the glyph's own program has no effect either, although it is sound by
  // itself.
  tables_ = {{"prep", undefined}};
  EXPECT_EQ(Outline(Triangle(kShiftSecondPoint)), kTriangle);
  tables_ = {{"fpgm", undefined}};
  EXPECT_EQ(Outline(Triangle(kShiftSecondPoint)), kTriangle);
}

// Offsets are in font units and unscaled by default, so 8 becomes 2 pixels even beside a half
// scale. With kScaledOffset 7 becomes 3.5, which rounds to 4 hinted pixels, or 1 pixel. In the
// matching case, point 1 of the outline so far, at (16, 0), meets point 2 of the half triangle, at
// (0, 4), which moves the latter by (16, -4). The last case runs the composite's program on the
// assembled points: 8 + 0.5 pixels.
TEST_F(TrueTypeTest, PlacesComponents) {
  const std::pair<Bytes, std::string> cases[] = {
      {Words({kOffset, 1, 8, -4}), "M 2 -1 L 18 -1 L 2 7 L 2 -1 Z"},
      {Words({kOffset | kScale, 1, 8, 0, kHalf}), "M 2 0 L 10 0 L 2 4 L 2 0 Z"},
      {Words({kOffset | kScale | kScaledOffset | kRound, 1, 7, 0, kHalf}), "M 1 0 L 9 0 L 1 4 L 1 0 Z"},
      {Words({kOffset | kTwoByTwo, 1, 0, 0, 0, kOne, -kOne, 0}), "M 0 0 L 0 16 L -8 0 L 0 0 Z"},
      {Words({kOffset | kMore, 0, 0, 0, kOffset | kMore, 1, 0, 0, kMatch, 2, 1, 2}),
       kTriangle + std::string(" M 16 -4 L 24 -4 L 16 0 L 16 -4 Z")},
      {Words({kOffset | kScale, 2, 0, 0, kHalf}), "M 0 0 L 4 0 L 0 2 L 0 0 Z"},
      {Words({kOffset | kProgram, 2, 0, 0}) + Program(kShiftSecondPoint), "M 0 0 L 8.5 0 L 0 4 L 0 0 Z"},
  };
  for (const auto& [components, outline] : cases) EXPECT_EQ(Outline(Header(-1) + components), outline);
}

// The limits come from maxp in Load: 4 glyphs, 4 points and 2 contours in a simple glyph, 6 points
// in a composite. Three triangles have 9 points, for example. Other entries have an inverted box,
// contour ends that go backwards, a composite that contains itself, or a match with point 3 of a
// triangle whose points are 0 to 2.
TEST_F(TrueTypeTest, LeavesAGlyphThatBreaksTheFontsLimitsBlank) {
  const Bytes nothing = Words({kOffset | kMore, 0, 0, 0});
  const Bytes triangle = Words({kOffset | kMore, 1, 0, 0});
  const Bytes glyphs[] = {
      Header(-2),
      Words({1, 5, 0, 4, 0, 0, 0}),
      Header(0) + Words({0}),
      Header(3) + Words({0, 1, 2}),
      Header(2) + Words({3, 1, 0}),
      Header(1) + Words({6, 0}),
      Header(-1) + Words({kOffset, 4, 0, 0}),
      Header(-1) + Words({kOffset, 3, 0, 0}),
      Header(-1) + triangle + Words({kMatch, 1, 3, 0}),
      Header(-1) + triangle + Words({kMatch, 1, 0, 3}),
      Header(-1) + triangle + triangle + Words({kOffset, 1, 0, 0}),
      Header(-1) + nothing + nothing + nothing + Words({kOffset, 1, 0, 0}),
  };
  // The message is the index of the failing entry.
  for (const Bytes& glyph : glyphs) EXPECT_EQ(Outline(glyph), "") << &glyph - glyphs;
  EXPECT_EQ(DescribeOutline(ctx_, *Load(), 4), "");
}

TEST_F(TrueTypeTest, RaisesForDataOutsideItsBounds) {
  // The contour has three points, but its one flag repeats three times more, which makes four
  // flags.
  EXPECT_EQ(Outline(Header(1) + Words({2, 0}) + Bytes{0x39, 3}), "error 2");
  // A glyph that reaches past the end of glyf is blank, as an empty one is.
  tables_ = {{"loca", Words({0, 0, 0, 0, 999})}};
  EXPECT_EQ(Outline(Triangle()), "Z");

  // The first load only serves to fill bytes_ with a valid file, which is then damaged and loaded
  // again.
  tables_ = {{"prep", {0x18}}};
  const SharedRef<Font> font = Load();
  const Bytes tag = BytesOf("prep");
  // A directory record holds tag, checksum, offset and length, four bytes each, so byte 12 is the
  // top byte of the length, which now reaches far past the file.
  std::ranges::search(bytes_, tag).begin()[12] = 0xFF;
  EXPECT_EQ(DescribeOutline(ctx_, *LoadFont(ctx_, bytes_), 1), "error 2");
}

TEST_F(TrueTypeTest, PadsItsBoxAroundGlyphsAscenderAndDescender) {
  const Fixed16_16 tenth = 0.1_fx;
  // In ems the glyphs span 0 to 1 across and 0 to 0.5 up. Ascender and descender widen the height
  // to -0.5 to 1 before a tenth is added on each side.
  EXPECT_EQ(Load()->GetFontBBox(), (FixedRect{-tenth, -0.5_fx - tenth, 1_fx + tenth, 1_fx + tenth}));
}

TEST_F(TrueTypeTest, ChoosesAndSearchesTheCmapThatSuitsTheEncoding) {
  struct Subtable {
    int platform, encoding;
    Bytes data;
  };
  // A format 4 table with one segment for a single code and the closing one for 0xFFFF. The delta
  // is added to the code, so 'A', which is 65, reaches glyph 2 through -63.
  const auto segment = [](int value, int glyph) {
    return Words({4, 0, 0, 4, 0, 0, 0, value, 0xFFFF, 0, value, 0xFFFF, glyph - value, 1, 0, 0});
  };
  const Subtable mac = {1, 0, Words({6, 0, 0, 65, 1, 1})};
  const Subtable unicode = {3, 1, segment('A', 2)};
  const Subtable symbol = {3, 0, segment(0xF041, 3)};
  // Here a range offset of 2 leads to the glyph list 9, 2, and the delta 1 is added to what is
  // found there. 'B' gives 2 + 1 = 3. 'A' gives 10, which the font's four glyphs do not include,
  // so it maps to 0.
  const Subtable listed = {3, 1, Words({4, 0, 0, 2, 0, 0, 0, 'B', 0, 'A', 1, 2, 9, 2})};
  using enum EncodingKind;
  const struct {
    std::vector<Subtable> subtables;
    EncodingKind encoding;
    bool symbolic;
    int code, glyph;
  } cases[] = {
      {{mac, unicode, symbol}, WinAnsi, false, 'A', 2},
      {{mac, unicode, symbol}, Other, false, 'A', 1},
      {{mac, unicode, symbol}, Other, true, 'A', 3},
      {{symbol}, Other, false, 'A', 0},
      {{unicode}, WinAnsi, true, 'A', 2},
      {{{3, 0, segment(0x80, 1)}}, Other, true, 0x80, 1},
      {{{3, 1, segment(0x20AC, 1)}}, WinAnsi, false, 0x80, 1},
      {{{3, 1, segment(0xC4, 1)}}, MacRoman, false, 0x80, 1},
      {{{1, 0, Words({0, 0, 0}) + Bytes(256, 2)}}, Other, false, 255, 2},
      {{listed}, WinAnsi, false, 'A', 0},
      {{listed}, WinAnsi, false, 'B', 3},
      {{{0, 3, unicode.data}}, Other, false, 'A', 2},
      {{{0, 0, unicode.data}, mac}, WinAnsi, false, 'A', 2},
      {{{0, 3, unicode.data}, symbol}, WinAnsi, false, 'A', 0},
      {{{0, 4, unicode.data}}, Other, false, 'A', -1},
      {{{3, 1, Words({12, 0, 0})}}, Other, false, 'A', -1},
  };
  for (const auto& test : cases) {
    const int count = std::ssize(test.subtables);
    Bytes head = Words({0, count}), data;
    for (const Subtable& subtable : test.subtables) {
      // Offsets count from the start of cmap: 4 bytes of header, 8 for each record, then the data
      // so far. With three subtables the first starts at 28.
      head = head +
             Words({subtable.platform, subtable.encoding, 0, 4 + 8 * count + static_cast<int>(data.size())});
      data = data + subtable.data;
    }
    tables_ = {{"cmap", head + data}};
    const SharedRef<Font> font = Load();
    // Stays -1 if the mapping raises an error, which sets that apart from glyph 0, a code that was
    // not found.
    int glyph = -1;
    Try(ctx_, [&] { glyph = font->MapCodeToGlyph(test.encoding, test.symbolic)[test.code]; });
    EXPECT_EQ(glyph, test.glyph) << &test - cases;
    // Failing to find a usable cmap must not invalidate the font.
    EXPECT_TRUE(font->IsValid());
  }
}

TEST_F(TrueTypeTest, NamesGlyphsFromThePostTable) {
  const auto names = [&](int version, const Bytes& rest) {
    tables_ = {{"post", Words({version, 0}) + Bytes(28) + rest}};
    return Load()->GetGlyphNames();
  };
  EXPECT_THAT(names(1, {}), ElementsAre(".notdef", "uni0000", "uni000D", "space"));
  // Indices below 258 pick from the standard Macintosh names, and 36 is A. Higher ones count
  // through the strings that follow, so 259 is the second, "own", and may be used twice. There is
  // no third string for 260, which becomes .notdef.
  EXPECT_THAT(names(2, Words({4, 36, 259, 259, 260}) + BytesOf("\1x\3own")),
              ElementsAre("A", "own", "own", ".notdef"));
  EXPECT_TRUE(names(3, {}).empty());

  // The table announces four glyphs but has one index. The map sorts zzzz after post, so the font
  // does not simply end where the indices run out.
  tables_ = {{"post", Words({2, 0}) + Bytes(28) + Words({4, 0})}, {"zzzz", Bytes(8)}};
  const SharedRef<Font> font = Load();
  EXPECT_EQ(Try(ctx_, [&] { font->GetGlyphNames(); }), ErrorRecord(RuntimeCode::Malformed));
}

}  // namespace
}  // namespace qv::fonts::parsers
