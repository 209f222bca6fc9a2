// The font data built in, which the generators in resources/fonts make.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// What the generators in resources/fonts make. Lengths are in thousandths of the em.
namespace qv::resources {

// The two master fonts, whose charstrings blend four masters.

std::span<const uint8_t> SansMaster();
std::span<const uint8_t> SerifMaster();

/// The glyphs of the CFF format's predefined Latin charset, then "Euro".
inline constexpr size_t kMasterGlyphCount = 230;

template <class T>
using PerMasterGlyph = std::array<T, kMasterGlyphCount>;

/// Thin narrow, bold narrow, thin wide, bold wide.
template <class T>
using PerMaster = std::array<T, 4>;

/// How far beyond its masters a glyph may be blended, in 1/1024 of an axis: thinner than the narrow and the
/// wide thin master, bolder than the wide and the narrow bold one, narrower than the thin and the bold narrow
/// one, wider than the bold and the thin wide one.
using GlyphExtension = std::array<uint16_t, 8>;

struct MasterGlyph {
  PerMaster<int16_t> advances;
  GlyphExtension extension;
};

struct MasterMetrics {
  PerMaster<int16_t> stems;
  int16_t cap_height;
  int16_t x_height;
  int16_t default_stem;
  PerMasterGlyph<MasterGlyph> glyphs;
};

extern const MasterMetrics kSansMetrics, kSerifMetrics;
extern const PerMasterGlyph<std::string_view> kMasterGlyphNames;
/// The capital of each lowercase letter; any other glyph itself.
extern const PerMasterGlyph<uint8_t> kCapitalForms;
/// The UTF-16 unit of each glyph by the glyph list; 0 for .notdef.
extern const PerMasterGlyph<uint16_t> kMasterCharacters;

// The standard fonts.

std::span<const uint8_t> SymbolFont();
std::span<const uint8_t> ZapfDingbatsFont();

/// Advances in the masters' order of glyphs, or for Symbol and ZapfDingbats in their own.
using GlyphWidths = PerMasterGlyph<uint16_t>;

extern const GlyphWidths kCourierWidths, kHelveticaWidths, kHelveticaBoldWidths, kTimesRomanWidths,
    kTimesBoldWidths, kTimesItalicWidths, kTimesBoldItalicWidths, kSymbolWidths, kZapfDingbatsWidths;

/// The UTF-16 unit of each glyph of ZapfDingbats, from the block of dingbats; 0 for .notdef.
using GlyphCharacters = PerMasterGlyph<uint16_t>;
extern const GlyphCharacters kDingbatCharacters;

// The encodings. A code without a glyph has an empty name and the character 0.

using CodeNames = std::array<std::string_view, 256>;
using CodeCharacters = std::array<uint16_t, 256>;

extern const CodeNames kStandardNames, kMacRomanNames, kMacExpertNames, kWinAnsiNames;
extern const CodeCharacters kStandardCharacters, kMacRomanCharacters, kWinAnsiCharacters;

// The glyph list, in the order of the names.

struct GlyphListRecord {
  /// The name's place in `kGlyphListNames`.
  uint16_t offset;
  uint8_t length;
  uint16_t character;
};

extern const char kGlyphListNames[];
extern const GlyphListRecord kGlyphListRecords[];
extern const size_t kGlyphListSize;

}  // namespace qv::resources
