/*
 * Reads the glyph names that a font's 'post' table gives, in glyph order. ReadPostNames goes by
 * the table's version: version 1 takes the standard names as they stand, version 2 goes to
 * ReadIndexedNames, and another version yields an empty result. ReadIndexedNames reads an index
 * for each glyph, has CutStrings split the font's own strings that follow, and then looks each
 * index up in the standard names or, past their end, in the font's own. The names are views into
 * the static table or the fiber's arena.
 */
#include "fonts/truetype_names.h"

#include <algorithm>

#include "runtime/errors.h"

namespace qv::fonts::parsers {
namespace {

// clang-format off
/// The standard Macintosh glyph order.
constexpr std::string_view kStandardNames[] = {
    ".notdef", "uni0000", "uni000D", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period",
    "slash", "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon",
    "semicolon", "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I",
    "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft",
    "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h",
    "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft",
    "bar", "braceright", "asciitilde", "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis",
    "Udieresis", "aacute", "agrave", "acircumflex", "adieresis", "atilde", "aring", "ccedilla", "eacute",
    "egrave", "ecircumflex", "edieresis", "iacute", "igrave", "icircumflex", "idieresis", "ntilde", "oacute",
    "ograve", "ocircumflex", "odieresis", "otilde", "uacute", "ugrave", "ucircumflex", "udieresis", "dagger",
    "degree", "cent", "sterling", "section", "bullet", "paragraph", "germandbls", "registered", "copyright",
    "trademark", "acute", "dieresis", "notequal", "AE", "Oslash", "infinity", "plusminus", "lessequal",
    "greaterequal", "yen", "mu", "partialdiff", "summation", "product", "pi", "integral", "ordfeminine",
    "ordmasculine", "Omega", "ae", "oslash", "questiondown", "exclamdown", "logicalnot", "radical", "florin",
    "approxequal", "Delta", "guillemotleft", "guillemotright", "ellipsis", "uni00A0", "Agrave", "Atilde",
    "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft", "quotedblright", "quoteleft", "quoteright",
    "divide", "lozenge", "ydieresis", "Ydieresis", "fraction", "currency", "guilsinglleft", "guilsinglright",
    "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase", "quotedblbase", "perthousand", "Acircumflex",
    "Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute", "Icircumflex", "Idieresis", "Igrave", "Oacute",
    "Ocircumflex", "apple", "Ograve", "Uacute", "Ucircumflex", "Ugrave", "dotlessi", "circumflex", "tilde",
    "macron", "breve", "dotaccent", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "Lslash", "lslash",
    "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth", "Yacute", "yacute", "Thorn", "thorn",
    "minus", "multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf", "onequarter",
    "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent", "Scedilla", "scedilla", "Cacute", "cacute",
    "Ccaron", "ccaron", "dcroat",
};
// clang-format on

constexpr size_t kStandardNameCount = std::size(kStandardNames);
constexpr uint32_t kVersion2 = 0x00020000;
// The glyph count of version 2 lies right behind this header, and its indices follow.
constexpr int64_t kHeaderSize = 32;

/// The first `count` of a run of length-prefixed strings; ".notdef" for those that are not there.
GlyphNames CutStrings(data_io::ByteSpan bytes, size_t count, TransientHeap& arena) {
  // Filled beforehand, so that leaving the loop early keeps .notdef for the remaining names.
  const std::span<std::string_view> strings = arena.NewArray(count, kNotDefined);
  for (std::string_view& string : strings) {
    // The length byte itself takes a place, so with four bytes left a length of 3 just fits and a
    // length of 4 ends the cutting.
    if (bytes.empty() || bytes[0] >= bytes.size()) break;
    // A view into the bytes, which must therefore live as long as the names; the caller puts both
    // in the same arena.
    string = {reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]};
    bytes = bytes.subspan(1 + string.size());
  }
  return strings;
}

GlyphNames ReadIndexedNames(data_io::BufferedStream& stream, const truetype::SfntTable& post,
                            size_t glyph_count) {
  TransientHeap& arena = stream.Context().Arena();
  stream.Seek(post.offset + kHeaderSize);
  Require(stream.Context(), stream.ReadU16BE() == glyph_count);
  const int64_t strings_offset = stream.Position() + 2 * glyph_count;
  // For a table at 1000 of length 500 and 100 glyphs, the indices start at 1034 and the strings at
  // 1234, which leaves 266 bytes. A negative rest means that the indices alone overrun the table.
  const int64_t strings_length = post.offset + post.length - strings_offset;
  Require(stream.Context(), strings_length >= 0);

  // The upper half of the indices is reserved.
  const std::span<uint16_t> indices = arena.NewArray<uint16_t>(glyph_count);
  // Read as signed, an index from 0x8000 on is negative and becomes 0, which names .notdef.
  for (uint16_t& index : indices) index = std::max<int16_t>(stream.ReadS16BE(), 0);

  // The greatest index tells how many own names are needed, so the lookup below stays in range: if
  // it is kStandardNameCount + 2, three are cut. The lower bound keeps the subtraction from
  // wrapping when the font uses standard names alone.
  const size_t name_count = std::max<size_t>(std::ranges::max(indices) + 1, kStandardNameCount);
  const data_io::ByteSpan bytes =
      truetype::CopyTable(stream, {.offset = strings_offset, .length = strings_length}, arena);
  const GlyphNames own_names = CutStrings(bytes, name_count - kStandardNameCount, arena);

  const std::span<std::string_view> names = arena.NewArray<std::string_view>(glyph_count);
  std::ranges::transform(indices, names.begin(), [&](size_t index) {
    return index < kStandardNameCount ? kStandardNames[index] : own_names[index - kStandardNameCount];
  });
  return names;
}

}  // namespace

GlyphNames ReadPostNames(data_io::BufferedStream& stream, const truetype::SfntTable& post,
                         size_t glyph_count) {
  stream.Seek(post.offset);
  const uint32_t version = stream.ReadUIntBE(4);
  if (version == kVersion2) return ReadIndexedNames(stream, post, glyph_count);
  if (version != truetype::kVersion1) return {};
  // Version 1 gives each glyph the standard name at its own index, so a font with more glyphs than
  // there are names is an error.
  Require(stream.Context(), glyph_count <= kStandardNameCount);
  return std::span(kStandardNames).first(glyph_count);
}

}  // namespace qv::fonts::parsers
