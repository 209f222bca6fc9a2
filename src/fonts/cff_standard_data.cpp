/*
 * Answers lookups in the format's predefined tables: strings by SID, and SIDs by glyph or
 * character code. Charsets and encodings are kept as runs, in which number n has the SID first_sid
 * + (n - first), and the accessors hand out spans of these runs for the caller to search.
 * StandardEncodingSid does that search itself for the Standard encoding. The tables are constants
 * with static storage, so the returned views stay valid.
 */
#include "fonts/cff_standard_data.h"

#include <iterator>

namespace qv::fonts::parsers {
namespace {

// clang-format off
constexpr std::string_view kStandardStrings[] = {
    ".notdef", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two",
    "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal",
    "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright",
    "asciicircum", "underscore", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright",
    "asciitilde", "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section", "currency",
    "quotesingle", "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl", "endash",
    "dagger", "daggerdbl", "periodcentered", "paragraph", "bullet", "quotesinglbase", "quotedblbase",
    "quotedblright", "guillemotright", "ellipsis", "perthousand", "questiondown", "grave", "acute",
    "circumflex", "tilde", "macron", "breve", "dotaccent", "dieresis", "ring", "cedilla", "hungarumlaut",
    "ogonek", "caron", "emdash", "AE", "ordfeminine", "Lslash", "Oslash", "OE", "ordmasculine", "ae",
    "dotlessi", "lslash", "oslash", "oe", "germandbls", "onesuperior", "logicalnot", "mu", "trademark", "Eth",
    "onehalf", "plusminus", "Thorn", "onequarter", "divide", "brokenbar", "degree", "thorn", "threequarters",
    "twosuperior", "registered", "minus", "eth", "multiply", "threesuperior", "copyright", "Aacute",
    "Acircumflex", "Adieresis", "Agrave", "Aring", "Atilde", "Ccedilla", "Eacute", "Ecircumflex", "Edieresis",
    "Egrave", "Iacute", "Icircumflex", "Idieresis", "Igrave", "Ntilde", "Oacute", "Ocircumflex", "Odieresis",
    "Ograve", "Otilde", "Scaron", "Uacute", "Ucircumflex", "Udieresis", "Ugrave", "Yacute", "Ydieresis",
    "Zcaron", "aacute", "acircumflex", "adieresis", "agrave", "aring", "atilde", "ccedilla", "eacute",
    "ecircumflex", "edieresis", "egrave", "iacute", "icircumflex", "idieresis", "igrave", "ntilde", "oacute",
    "ocircumflex", "odieresis", "ograve", "otilde", "scaron", "uacute", "ucircumflex", "udieresis", "ugrave",
    "yacute", "ydieresis", "zcaron", "exclamsmall", "Hungarumlautsmall", "dollaroldstyle", "dollarsuperior",
    "ampersandsmall", "Acutesmall", "parenleftsuperior", "parenrightsuperior", "twodotenleader",
    "onedotenleader", "zerooldstyle", "oneoldstyle", "twooldstyle", "threeoldstyle", "fouroldstyle",
    "fiveoldstyle", "sixoldstyle", "sevenoldstyle", "eightoldstyle", "nineoldstyle", "commasuperior",
    "threequartersemdash", "periodsuperior", "questionsmall", "asuperior", "bsuperior", "centsuperior",
    "dsuperior", "esuperior", "isuperior", "lsuperior", "msuperior", "nsuperior", "osuperior", "rsuperior",
    "ssuperior", "tsuperior", "ff", "ffi", "ffl", "parenleftinferior", "parenrightinferior",
    "Circumflexsmall", "hyphensuperior", "Gravesmall", "Asmall", "Bsmall", "Csmall", "Dsmall", "Esmall",
    "Fsmall", "Gsmall", "Hsmall", "Ismall", "Jsmall", "Ksmall", "Lsmall", "Msmall", "Nsmall", "Osmall",
    "Psmall", "Qsmall", "Rsmall", "Ssmall", "Tsmall", "Usmall", "Vsmall", "Wsmall", "Xsmall", "Ysmall",
    "Zsmall", "colonmonetary", "onefitted", "rupiah", "Tildesmall", "exclamdownsmall", "centoldstyle",
    "Lslashsmall", "Scaronsmall", "Zcaronsmall", "Dieresissmall", "Brevesmall", "Caronsmall",
    "Dotaccentsmall", "Macronsmall", "figuredash", "hypheninferior", "Ogoneksmall", "Ringsmall",
    "Cedillasmall", "questiondownsmall", "oneeighth", "threeeighths", "fiveeighths", "seveneighths",
    "onethird", "twothirds", "zerosuperior", "foursuperior", "fivesuperior", "sixsuperior", "sevensuperior",
    "eightsuperior", "ninesuperior", "zeroinferior", "oneinferior", "twoinferior", "threeinferior",
    "fourinferior", "fiveinferior", "sixinferior", "seveninferior", "eightinferior", "nineinferior",
    "centinferior", "dollarinferior", "periodinferior", "commainferior", "Agravesmall", "Aacutesmall",
    "Acircumflexsmall", "Atildesmall", "Adieresissmall", "Aringsmall", "AEsmall", "Ccedillasmall",
    "Egravesmall", "Eacutesmall", "Ecircumflexsmall", "Edieresissmall", "Igravesmall", "Iacutesmall",
    "Icircumflexsmall", "Idieresissmall", "Ethsmall", "Ntildesmall", "Ogravesmall", "Oacutesmall",
    "Ocircumflexsmall", "Otildesmall", "Odieresissmall", "OEsmall", "Oslashsmall", "Ugravesmall",
    "Uacutesmall", "Ucircumflexsmall", "Udieresissmall", "Yacutesmall", "Thornsmall", "Ydieresissmall",
    "001.000", "001.001", "001.002", "001.003", "Black", "Bold", "Book", "Light", "Medium", "Regular",
    "Roman", "Semibold",
};

// One run is enough, since glyph n has SID n, from 0 for .notdef to 228 for zcaron.
constexpr SidRange kIsoCharset[] = {{0, 0, 229}};

// The runs cover glyphs 0 to 165 in order and without gaps. For example, {16, 239, 10} gives glyph
// 18 the SID 239 + 2 = 241, twooldstyle.
constexpr SidRange kExpertCharset[] = {
    {0, 0, 2}, {2, 229, 10}, {12, 13, 3}, {15, 99, 1}, {16, 239, 10}, {26, 27, 2}, {28, 249, 18},
    {46, 109, 2}, {48, 267, 52}, {100, 158, 1}, {101, 155, 1}, {102, 163, 1}, {103, 319, 8}, {111, 150, 1},
    {112, 164, 1}, {113, 169, 1}, {114, 327, 52},
};

// Covers glyphs 0 to 86, again without gaps. The last run stops at SID 346, commainferior, where
// that of the full Expert charset goes on to 378.
constexpr SidRange kExpertSubsetCharset[] = {
    {0, 0, 2}, {2, 231, 2}, {4, 235, 4}, {8, 13, 3}, {11, 99, 1}, {12, 239, 10}, {22, 27, 2}, {24, 249, 3},
    {27, 253, 14}, {41, 109, 2}, {43, 267, 4}, {47, 272, 1}, {48, 300, 3}, {51, 305, 1}, {52, 314, 2},
    {54, 158, 1}, {55, 155, 1}, {56, 163, 1}, {57, 320, 7}, {64, 150, 1}, {65, 164, 1}, {66, 169, 1},
    {67, 327, 20},
};

// Here `first` is a character code, and codes between the runs, such as 176, are unused. The SIDs
// go from 1 to 149 without a break, which helps to check an edit: codes 161 to 175 take SIDs 96 to
// 110, and 177 goes on with 111.
constexpr SidRange kStandardEncoding[] = {
    {32, 1, 95}, {161, 96, 15}, {177, 111, 4}, {182, 115, 8}, {191, 123, 1}, {193, 124, 8}, {202, 132, 2},
    {205, 134, 4}, {225, 138, 1}, {227, 139, 1}, {232, 140, 4}, {241, 144, 1}, {245, 145, 1}, {248, 146, 4},
};

// Unlike in the Standard encoding, the SIDs jump back and forth as the codes rise: code 43 has SID
// 238, but 44 has 13. The last run ends exactly at code 255.
constexpr SidRange kExpertEncoding[] = {
    {32, 1, 1}, {33, 229, 2}, {36, 231, 8}, {44, 13, 3}, {47, 99, 1}, {48, 239, 10}, {58, 27, 2},
    {60, 249, 4}, {65, 253, 5}, {73, 258, 1}, {76, 259, 4}, {82, 263, 3}, {86, 266, 1}, {87, 109, 2},
    {89, 267, 3}, {93, 270, 34}, {161, 304, 3}, {166, 307, 5}, {172, 312, 1}, {175, 313, 1}, {178, 314, 2},
    {182, 316, 3}, {188, 158, 1}, {189, 155, 1}, {190, 163, 1}, {191, 319, 7}, {200, 326, 1}, {201, 150, 1},
    {202, 164, 1}, {203, 169, 1}, {204, 327, 52},
};
// clang-format on

static_assert(std::size(kStandardStrings) == kStandardStringCount);

// The index is the charset's number, so the order of the rows matters. With a row missing, the
// last span would be empty and the code would still compile.
constexpr std::span<const SidRange> kCharsets[kPredefinedCharsetCount] = {kIsoCharset, kExpertCharset,
                                                                          kExpertSubsetCharset};
// Indexed by the encoding's number, so Standard must come first. StandardEncodingSid uses its
// table directly and does not depend on this order.
constexpr std::span<const SidRange> kEncodings[kPredefinedEncodingCount] = {kStandardEncoding,
                                                                            kExpertEncoding};

}  // namespace

// The assertion above ties the length of the table to kStandardStringCount, so every SID below
// that bound has an entry.
std::string_view StandardString(uint32_t sid) { return kStandardStrings[sid]; }

// The caller must keep the number from 0 to kPredefinedCharsetCount - 1, as it indexes the array
// directly.
std::span<const SidRange> PredefinedCharset(int64_t number) { return kCharsets[number]; }

// The number must likewise be from 0 to kPredefinedEncodingCount - 1.
std::span<const SidRange> PredefinedEncoding(int64_t number) { return kEncodings[number]; }

uint32_t StandardEncodingSid(uint32_t code) {
  for (const SidRange& range : kStandardEncoding) {
    // The subtraction is unsigned, so one comparison checks both ends of the run: for code 20, 20
    // - 32 wraps to a huge number and fails. Code 65 gives 33, which is below 95, and so SID 1 +
    // 33 = 34, "A".
    if (code - range.first < range.count) return range.first_sid + (code - range.first);
  }
  // Reached by codes in a gap, below 32 or above 251, and by negative operands of a charstring,
  // which arrive as huge unsigned numbers.
  return 0;
}

}  // namespace qv::fonts::parsers
