/*
 * Builds small CFF fonts byte by byte and checks what the parser makes of them: outlines, names,
 * encodings, matrices and refusals. Code, Index, Entry and Decimal produce the pieces, and
 * CFFBuilder joins them into a file; a test changes just the fields it is about. The fixture loads
 * the result and describes a glyph's outline as text, in which "error 2" stands for a charstring
 * that was refused. Operands are written in a fixed size, so that offsets can be filled in without
 * shifting what follows.
 */
#include "fonts/cff.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <sstream>

#include "fonts/font_test_support.h"
#include "support/test_context.h"

namespace qv::fonts::parsers {
namespace {

using ::testing::ElementsAre;

/// Numbers and operators of a charstring; "#255" is a bare byte.
Bytes Code(const std::string& source) {
  static const std::map<std::string, Bytes> kOperators = {
      {"hstem", {1}},      {"vmoveto", {4}},     {"rlineto", {5}},     {"hlineto", {6}},
      {"vlineto", {7}},    {"rrcurveto", {8}},   {"callsubr", {10}},   {"return", {11}},
      {"endchar", {14}},   {"blend", {16}},      {"hintmask", {19}},   {"rmoveto", {21}},
      {"hmoveto", {22}},   {"rcurveline", {24}}, {"rlinecurve", {25}}, {"vvcurveto", {26}},
      {"hhcurveto", {27}}, {"callgsubr", {29}},  {"vhcurveto", {30}},  {"hvcurveto", {31}},
      {"add", {12, 10}},   {"hflex", {12, 34}},  {"flex", {12, 35}},   {"hflex1", {12, 36}},
      {"flex1", {12, 37}}};
  Bytes code;
  std::istringstream words(source);
  for (std::string word; words >> word;) {
    if (word[0] == '#') {
      code.push_back(std::stoi(word.substr(1)));
    } else {
      // A word that is no operator becomes a 16-bit number behind the byte 28, so 500 gives 28, 1,
      // 244. The shorter and longer forms of numbers have to be spelled out with '#'.
      code = code + (kOperators.contains(word) ? kOperators.at(word) : Bytes{28} + Words({std::stoi(word)}));
    }
  }
  return code;
}

Bytes Index(const std::vector<Bytes>& entries) {
  // An empty INDEX is its count alone, with no offset size and no offsets.
  if (entries.empty()) return Words({0});
  // Offsets count from the byte before the data, so the first is 1. Entries of 3 and 2 bytes give
  // 1, 4 and 6; there is one offset more than there are entries.
  Bytes head = Words({static_cast<int>(entries.size())}) + Bytes{2} + Words({1});
  Bytes data;
  for (const Bytes& entry : entries) {
    data = data + entry;
    head = head + Words({static_cast<int>(data.size() + 1)});
  }
  return head + data;
}

/// A DICT entry whose size does not depend on its operands.
Bytes Entry(std::initializer_list<int> operands, const Bytes& op) {
  Bytes entry;
  for (const int operand : operands) entry = entry + Bytes{28} + Words({operand});
  return entry + op;
}

Bytes FontMatrix(int scale) { return Entry({scale, 0, 0, scale, 0, 0}, {12, 7}); }

/// A DICT's real number, as in "-0.5" or "4.8828125E-4".
Bytes Decimal(const std::string& text) {
  // Two nibbles make a byte: ".001" becomes A, 0, 0, 1 and the end mark F, and a second F fills
  // the last byte, giving A0 01 FF.
  std::vector<uint8_t> nibbles;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "E-") == 0) {
      nibbles.push_back(0xC);
      ++i;
    } else {
      nibbles.push_back(text[i] == '.' ? 0xA : text[i] == 'E' ? 0xB : text[i] == '-' ? 0xE : text[i] - '0');
    }
  }
  nibbles.push_back(0xF);
  if (nibbles.size() % 2) nibbles.push_back(0xF);
  Bytes number = {30};
  for (size_t i = 0; i < nibbles.size(); i += 2) number.push_back(nibbles[i] << 4 | nibbles[i + 1]);
  return number;
}

/// A FontMatrix that scales by a decimal.
Bytes FontMatrix(const std::string& scale) {
  // 139 is the number 0 in its form of one byte.
  return Decimal(scale) + Bytes{139, 139} + Decimal(scale) + Bytes{139, 139, 12, 7};
}

struct CFFBuilder {
  Bytes Build() const {
    // The parts lie at a fixed place, beyond any head that a test makes.
    constexpr int kPartsStart = 8192;
    Bytes parts;
    // Appends a part and returns its offset from the start of the file.
    const auto place = [&](const Bytes& part) {
      parts = parts + part;
      return kPartsStart + static_cast<int>(parts.size() - part.size());
    };
    // This dictionary is 4 bytes long, a number of 3 and an operator of 1. Its operand, the offset
    // of the local subroutines, is therefore 4 as well, as their INDEX follows directly.
    const Bytes private_dict = Entry({4}, {19});
    const Bytes private_entry =
        has_private ? Entry({4, place(private_dict + Index(local_subroutines))}, {18}) : Bytes();

    // The operator 12 30 marks a CID-keyed font and has to come first in the Top DICT. Such a font
    // refers to its Private DICT from each Font DICT instead.
    Bytes top = (fd_select.empty() ? private_entry : Entry({0, 0, 0}, {12, 30})) + top_entries;
    top = top + Entry({place(Index(glyphs))}, {17});
    if (!charset.empty()) top = top + Entry({place(charset)}, {15});
    if (!encoding.empty()) top = top + Entry({place(encoding)}, {16});
    if (!fd_select.empty()) {
      std::vector<Bytes> dicts;
      for (const Bytes& dict : font_dicts) dicts.push_back(dict + private_entry);
      top = top + Entry({place(Index(dicts))}, {12, 36});
      top = top + Entry({place(fd_select)}, {12, 37});
    }
    Bytes head = Bytes{1, 0, 4, 2} + Index(names) + Index({top}) + Index(strings) + Index(global_subroutines);
    // Pads the head up to the parts, but would cut a longer one. The 1,240 global subroutines used
    // below take 4,965 bytes and fit.
    head.resize(kPartsStart);
    return head + parts;
  }

  std::vector<Bytes> names = {BytesOf("Test")};
  Bytes top_entries;
  std::vector<Bytes> strings;
  std::vector<Bytes> glyphs = {Code("1 hlineto"), Code("2 hlineto"), Code("3 hlineto"), Code("4 hlineto")};
  std::vector<Bytes> local_subroutines;
  std::vector<Bytes> global_subroutines;
  Bytes charset;
  Bytes encoding;
  std::vector<Bytes> font_dicts = {{}, {}};
  Bytes fd_select;          ///< Makes the font CID-keyed.
  bool has_private = true;  ///< In the Top DICT of a font that is not CID-keyed, else in each Font DICT.
};

class CFFTest : public ::testing::Test {
 protected:
  // The bytes stay in the fixture beyond this call until the next Load replaces them, so finish
  // with one font before loading another.
  SharedRef<Font> Load(const CFFBuilder& builder) { return LoadFont(ctx_, bytes_ = builder.Build()); }

  std::string Outline(const CFFBuilder& builder, uint32_t glyph) {
    return DescribeOutline(ctx_, *Load(builder), glyph);
  }

  test::TestContext ctx_;
  TransientHeap::Frame frame_{ctx_.Arena()};
  Bytes bytes_;
};

TEST_F(CFFTest, DrawsEveryOperator) {
  // The second case spells out the number forms: 139 is 0, 247 0 is 108, 251 1 is -109, and 255
  // with four bytes is 1.5 in 16.16. In the hintmask case 8 operands give 4 stems and the 10 left
  // on the stack 5 more, so the mask takes 2 bytes; each is 14, which read as an operator would
  // end the glyph before its line.
  const std::pair<const char*, const char*> cases[] = {
      {"500 1 2 rmoveto 3 4 5 6 rlineto 7 hmoveto 8 vmoveto endchar",
       "M 1 2 L 4 6 L 9 12 Z M 16 12 Z M 16 20 Z"},
      {"#139 #247 #0 #251 #1 #255 #0 #1 #128 #0 rlineto", "M 0 0 L 0 108 L -109 109.5"},
      {"1 2 3 hlineto 4 5 vlineto", "M 0 0 L 1 0 L 1 2 L 4 2 L 4 6 L 9 6"},
      {"1 1 1 1 1 1 2 0 rcurveline", "M 0 0 C 1 1 C 2 2 C 3 3 L 5 3"},
      {"2 0 1 1 1 1 1 1 rlinecurve", "M 0 0 L 2 0 C 3 1 C 4 2 C 5 3"},
      {"9 1 2 3 4 hhcurveto 9 1 2 3 4 vvcurveto", "M 0 0 C 1 9 C 3 12 C 7 12 C 16 13 C 18 16 C 18 20"},
      {"1 2 3 4 1 2 3 4 9 hvcurveto", "M 0 0 C 1 0 C 3 3 C 3 7 C 3 8 C 5 11 C 9 20"},
      {"1 2 3 4 9 vhcurveto", "M 0 0 C 0 1 C 2 4 C 6 13"},
      {"1 1 1 1 1 1 2 0 2 0 2 5 50 flex", "M 0 0 C 1 1 C 2 2 C 3 3 C 5 3 C 7 3 C 9 8"},
      {"1 2 3 4 5 6 7 hflex", "M 0 0 C 1 0 C 3 3 C 7 3 C 12 3 C 18 0 C 25 0"},
      {"1 2 3 4 5 6 7 -1 8 hflex1", "M 0 0 C 1 2 C 4 6 C 9 6 C 15 6 C 22 5 C 30 0"},
      {"2 1 2 1 2 1 2 1 2 1 7 flex1", "M 0 0 C 2 1 C 4 2 C 6 3 C 8 4 C 10 5 C 17 0"},
      {"1 2 1 2 1 2 1 2 1 2 7 flex1", "M 0 0 C 1 2 C 2 4 C 3 6 C 4 8 C 5 10 C 0 17"},
      {"500 1 1 1 1 1 1 1 1 hstem 1 1 1 1 1 1 1 1 1 1 hintmask #14 #14 5 hlineto", "M 0 0 L 5 0"},
      {"1 2 add 5 hlineto", "M 0 0 L 5 0"},
      {"5 -107 callsubr 6 -1131 callgsubr endchar", "M 0 0 L 5 0 L 5 6 Z"},
      {"5 -106 callsubr 6 vlineto endchar", "M 0 0 L 5 0"},
      {"500 10 20 32 33 endchar", "M 0 0 M 11 20 L 11 22 Z M 0 0 L 7 0 Z"},
      {"0 0 32 34 endchar", "error 2"},
      {"1 1 hstem hintmask", "error 2"},
      {"#28 #1", "error 2"},
      {"1 rmoveto", "error 2"},
      {"return", "error 2"},
      {"-108 callsubr", "error 2"},
      {"-105 callsubr", "error 2"},
      {"-104 callsubr", "error 2"},
      {"1 0 0 0 1 blend", "error 2"},
  };
  CFFBuilder font;
  // An endchar with four operands joins two glyphs by their standard codes. Codes 32 and 33 are
  // the glyphs 1 and 2 here, and the second is moved by 10, 20, so it starts at 11, 20. Code 34 is
  // glyph 3, which is itself such a pair, and nesting is refused.
  font.glyphs = {
      {}, Code("7 hlineto endchar"), Code("1 hmoveto 2 vlineto endchar"), Code("0 0 32 33 endchar")};
  // The count sets the bias added to a subroutine's number: 107 below 1,240 subroutines and 1,131
  // from there on. So -1131 calls the first global one and -107 the first local one.
  font.global_subroutines.assign(1240, Code("vlineto return"));
  // The second has no return, and the glyph simply ends with it. The third calls itself, as -105 +
  // 107 = 2, so the depth of calls has to be limited.
  font.local_subroutines = {Code("hlineto return"), Code("hlineto"), Code("-105 callsubr")};
  // Each of these calls the next 16 times, which makes billions of calls in all.
  for (int next = -103; next < -95; ++next) {
    Bytes calls;
    for (int i = 0; i < 16; ++i) calls = calls + Code(std::to_string(next) + " callsubr");
    font.local_subroutines.push_back(calls + Code("return"));
  }
  font.local_subroutines.push_back(Code("return"));

  for (const auto& [source, outline] : cases) {
    font.glyphs[0] = Code(source);
    EXPECT_EQ(Outline(font, 0), outline) << source;
  }
  // 49 zeros are one operand more than the 48 that a Type 2 charstring may stack.
  font.glyphs[0] = Bytes(49, 139);
  EXPECT_EQ(Outline(font, 0), "error 2");
}

TEST_F(CFFTest, BlendsFourMasters) {
  struct Blended final : CFF {
    using CFF::CFF;
    Matrix GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) override {
      // The operands hold the first master's values and, for each, three differences, which the
      // other three weights scale. So 10 becomes 10 + 2 * 0.5 + 4 * 0.25 + 8 * 0.125 = 13, and 20
      // becomes 20 - 8 * 0.5 = 16. The 7 below them stays for hlineto. The second glyph has three
      // operands where one blended value needs four.
      const BlendWeights weights = {0.125_fx, 0.5_fx, 0.25_fx, 0.125_fx};
      return GetBlendedOutline(path, glyph, matrix, &weights);
    }
  };
  bytes_ =
      CFFBuilder{.glyphs = {Code("7 10 20 2 4 8 -8 0 0 2 blend hlineto"), Code("1 2 3 1 blend")}}.Build();
  Blended font(ctx_, StoreOver(ctx_, bytes_));
  EXPECT_EQ(DescribeOutline(ctx_, font, 0), "M 0 0 L 7 0 L 7 13 L 23 13");
  EXPECT_EQ(DescribeOutline(ctx_, font, 1), "error 2");
}

TEST_F(CFFTest, ReadsDecimalNumbersWithAllTheirDigits) {
  // The last two have exponents far beyond any range and must settle at the largest fixed-point
  // value, with the sign kept.
  const std::pair<Bytes, double> cases[] = {
      {{0xE2, 0xA2, 0x5F}, -2.25},
      {{0x1B, 0x2F}, 100},
      {{0xA0, 0x01, 0xFF}, 0.001},
      {{0xA1, 0x23, 0x45, 0x99, 0xFF}, 0.1234599},
      {{0x48, 0x82, 0x81, 0x25, 0xC1, 0x1F}, 1.0 / 2048},
      {{0x1B, 0x99, 0x99, 0x99, 0x99, 0x9F}, Fixed16_16::Max().ToDouble()},
      {{0xE1, 0xB9, 0x99, 0x99, 0x99, 0x9F}, -Fixed16_16::Max().ToDouble()},
  };
  for (const auto& [nibbles, value] : cases) {
    const Bytes dict = Bytes{30} + nibbles + Entry({0, 0, 1, 0, 0}, {12, 7});
    // The tolerance is a few units in the last place of a double, so digits lost on the way would
    // show.
    EXPECT_NEAR(ParseCFFDict(ctx_, dict).font_matrix->front(), value, 1e-15 * std::abs(value));
  }
}

TEST_F(CFFTest, DrawsGlyphsAtTheSizeThatTheirFontMatrixGives) {
  // A square of a whole em.
  const auto square = [](int units) {
    return Code(std::to_string(units) + " hlineto " + std::to_string(units) + " vlineto " +
                std::to_string(-units) + " hlineto");
  };
  // In the third font the ranges give glyph 0 to the first Font DICT and glyph 1, the square, to
  // the second.
  const std::pair<const char*, CFFBuilder> cases[] = {
      {"the default matrix", {.glyphs = {Code(""), square(1000)}}},
      {"a thousandth", {.top_entries = FontMatrix(".001"), .glyphs = {Code(""), square(1000)}}},
      {"1/2048 in each Font DICT",
       {.top_entries = FontMatrix(1),
        .glyphs = {Code(""), square(2048)},
        .font_dicts = {FontMatrix("0.000488281"), FontMatrix("4.8828125E-4")},
        .fd_select = Bytes{3, 0, 2, 0, 0, 0, 0, 1, 1, 0, 2}}},
      {"1/2048 written out",
       {.top_entries = FontMatrix(1),
        .glyphs = {Code(""), square(2048)},
        .font_dicts = {FontMatrix("0.00048828125")},
        .fd_select = Bytes{3, 0, 1, 0, 0, 0, 0, 2}}},
  };
  for (const auto& [what, builder] : cases) {
    const SharedRef<Font> font = Load(builder);
    for (const int size : {31, 150}) {
      const SharedRef<BitmapCache> cache = font->GetBitmapCache(Matrix::Scale(Fixed16_16::FromInt(size),
                                                                              Fixed16_16::FromInt(-size)));
      const std::span<const uint8_t> coverage = cache->GetGlyph(1, *font, {}, {}).Coverage();
      // Coverage summed and divided by 255 is the area in pixels, and its root the side, so pixels
      // partly covered at the edges count in proportion.
      const double side = std::sqrt(std::accumulate(coverage.begin(), coverage.end(), 0.0) / 255);
      EXPECT_NEAR(side / size, 1, 0.001) << what << " at " << size;
    }
    // As outlines, which large, stroked and clipping text is drawn from, down to a pixel an em.
    for (const int size : {1, 12, 1000}) {
      PathPoints path(ctx_, 8);
      const Matrix to_device = font->GetTextSpaceOutline(path, 1, Matrix::Scale(Fixed16_16::FromInt(size),
                                                                                Fixed16_16::FromInt(size)));
      // The third point is the corner opposite the start, one em away in both directions.
      const FixedPoint corner = TransformPoint((path.begin() + 2)->Position(), to_device);
      EXPECT_NEAR(corner.x.ToDouble() / size, 1, 0.001) << what << " at " << size;
      EXPECT_NEAR(corner.y.ToDouble() / size, 1, 0.001) << what << " at " << size;
    }
  }
}

TEST_F(CFFTest, NamesGlyphsAndCodes) {
  // Ranges out of order, the last longer than the font. The encoding runs past code 255 and has a supplement.
  const SharedRef<Font> font = Load({.strings = {BytesOf("own")},
                                     .charset = Bytes{2} + Words({391, 0, 34, 60000}),
                                     .encoding = Bytes{0x81, 2, 255, 1, 7, 9, 1, 9} + Words({391})});
  EXPECT_THAT(font->GetGlyphNames(), ElementsAre(".notdef", "own", "A", "B"));
  const GlyphNames custom = font->GetBuiltInEncoding();
  EXPECT_THAT((std::array{custom[255], custom[0], custom[7], custom[8], custom[9]}),
              ElementsAre("own", ".notdef", "B", ".notdef", "own"));

  EXPECT_EQ(Load({})->GetBuiltInEncoding()[174], "fi");
  // A 1 in place of an offset selects the predefined expert charset and encoding.
  const SharedRef<Font> expert = Load({.top_entries = Entry({1}, {15}) + Entry({1}, {16})});
  EXPECT_EQ(expert->GetGlyphNames()[2], "exclamsmall");
  EXPECT_EQ(expert->GetBuiltInEncoding()[255], "Ydieresissmall");
}

TEST_F(CFFTest, DrawsACIDAtTheMatrixOfItsOwnDictionary) {
  // The charset gives glyphs 1 to 3 the CIDs 70, 20 and 21, so the count is the highest CID plus
  // one. The ranges put glyphs 0 and 1 in the first dictionary and glyph 2 in the second, and stop
  // before glyph 3, so CID 21 has no dictionary and fails. CID 20 is drawn at 3 * 5 = 15, and CID
  // 22, which no glyph has, falls back to glyph 0.
  CFFBuilder font = {.top_entries = FontMatrix(2),
                     .charset = Bytes{0} + Words({70, 20, 21}),
                     .font_dicts = {{}, FontMatrix(5)},
                     .fd_select = Bytes{3, 0, 2, 0, 0, 0, 0, 2, 1, 0, 3}};
  EXPECT_EQ(Load(font)->GetSelectionKind(), SelectionKind::ByCID);
  EXPECT_EQ(Load(font)->GetGlyphCount(), 71u);
  EXPECT_EQ(Load(font)->GetFontMatrix(), Matrix::Scale(2_fx, 2_fx));
  EXPECT_EQ(Outline(font, 70), "M 0 0 L 2 0");
  EXPECT_EQ(Outline(font, 20), "M 0 0 L 15 0");
  EXPECT_EQ(Outline(font, 22), "M 0 0 L 1 0");
  EXPECT_EQ(Outline(font, 21), "error 2");
}

TEST_F(CFFTest, FontDictionariesWithoutPrivateHaveNoLocalSubroutines) {
  CFFBuilder font = {.glyphs = {Code("1 hlineto"), Code("-107 callsubr"), Code("2 hlineto")},
                     .local_subroutines = {Code("7 hlineto return")},
                     .fd_select = {0, 0, 0, 0},
                     .has_private = false};
  ASSERT_TRUE(Load(font));
  EXPECT_EQ(Outline(font, 2), "M 0 0 L 2 0");
  // Just the glyph that calls a subroutine fails; its neighbour above still draws.
  EXPECT_EQ(Outline(font, 1), "error 2");
  font.has_private = true;
  EXPECT_EQ(Outline(font, 1), "M 0 0 L 7 0");
  // Outside a CID-keyed font a missing Private DICT refuses the whole font.
  EXPECT_FALSE(Load({.has_private = false}));
}

TEST_F(CFFTest, RefusesDamagedAndUnsupportedFonts) {
  const Bytes all_in_first = {0, 0, 0, 0, 0};
  // The unchanged builder with this selection loads, so each refusal below is due to the field it
  // changes.
  ASSERT_TRUE(Load({.fd_select = all_in_first}));
  // Among them are two fonts in one file, a matrix of two numbers, an offset of 1.5, a number with
  // two points, 257 Font DICTs where a byte can select 256, a glyph that selects the third of two,
  // and ranges that run backwards.
  const CFFBuilder fonts[] = {
      {.names = {{}, {}}},
      {.top_entries = Entry({1}, {12, 6})},
      {.top_entries = Entry({0}, {12, 20})},
      {.top_entries = Entry({1, 2}, {12, 7})},
      {.top_entries = {30, 0x1A, 0x5F, 15}},
      {.top_entries = {30, 0x1A, 0xAF, 10}},
      {.top_entries = {22}},
      {.charset = {3}},
      {.font_dicts = {}, .fd_select = all_in_first},
      {.font_dicts = std::vector<Bytes>(257), .fd_select = all_in_first},
      {.fd_select = {0, 0, 0, 2, 0}},
      {.fd_select = {3, 0, 2, 0, 2, 0, 0, 1, 0, 0, 4}},
  };
  for (const CFFBuilder& font : fonts) EXPECT_FALSE(Load(font)) << &font - fonts;
}

}  // namespace
}  // namespace qv::fonts::parsers
