/*
 * Maps one-byte codes or Unicode characters to glyph indices through a font's 'cmap' table. Both
 * readers first collect the usable subtables with FindSubtables; the one for codes then picks by
 * encoding and symbolic flag, the one for characters takes the Unicode subtable or gives up.
 * EnterSubtable leaves the stream behind the subtable's header, and the format it returns decides
 * how the rest is parsed. Formats 0 and 6 are indexed directly, while format 4 goes through
 * SegmentMap, which seeks in the same stream. Results start as zeros, so whatever a subtable does
 * not cover stays glyph 0.
 */
#include "fonts/truetype_cmap.h"

#include <algorithm>
#include <optional>

#include "runtime/errors.h"

namespace qv::fonts::parsers {
namespace {

using data_io::BufferedStream;

// WinAnsiEncoding shows its unassigned codes as a bullet: 127 through this constant, and 129, 141,
// 143, 144 and 157 through the table below.
constexpr char16_t kBullet = 0x2022;

/// Codes 128 to 159 of WinAnsiEncoding.
constexpr char16_t kWinAnsiExtras[] = {0x20AC, 0x2022, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2022, 0x017D, 0x2022,
                                       0x2022, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x2022, 0x017E, 0x0178};

/// Codes 128 to 255 of MacRomanEncoding.
constexpr char16_t kMacRomanUpperHalf[] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x0020, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Gives 0 for a code without a character. Any encoding but MacRoman is read as WinAnsi, so code
// 128 becomes 0x00C4 under MacRoman and 0x20AC otherwise.
char16_t UnicodeOf(uint8_t code, EncodingKind encoding) {
  constexpr uint8_t kDelete = 127;
  constexpr uint8_t kNoBreakSpace = 160;
  constexpr uint8_t kSoftHyphen = 173;

  if (code < ' ') return 0;
  if (code < kDelete) return code;
  if (encoding == EncodingKind::MacRoman) return code == kDelete ? 0 : kMacRomanUpperHalf[code - 128];
  if (code == kDelete) return kBullet;
  if (code < kNoBreakSpace) return kWinAnsiExtras[code - 128];
  // From 160 on WinAnsi agrees with Unicode, except that the no-break space and the soft hyphen
  // are looked up as plain space and hyphen.
  return code == kNoBreakSpace ? ' ' : code == kSoftHyphen ? '-' : code;
}

enum class SubtableKind { MacRoman, WindowsSymbol, WindowsUnicode };

struct Subtable {
  SubtableKind kind;
  int64_t offset;
};

/// The subtables that a PDF font can use; the last of each kind counts.
struct Subtables {
  std::optional<Subtable> mac, symbol, unicode;
};

Subtables FindSubtables(BufferedStream& stream, int64_t cmap) {
  // The platform in the upper half, its encoding in the lower.
  constexpr uint32_t kMacRoman = 0x0001'0000;
  constexpr uint32_t kWindowsSymbol = 0x0003'0000;
  constexpr uint32_t kWindowsUnicode = 0x0003'0001;
  constexpr uint32_t kUnicodePlatform = 0;
  constexpr uint32_t kLastBasicPlaneEncoding = 3;

  stream.Seek(cmap);
  Require(stream.Context(), stream.ReadU16BE() == 0);
  Subtables found;
  std::optional<Subtable> platform_unicode;
  for (uint16_t left = stream.ReadU16BE(); left > 0; --left) {
    const uint32_t id = stream.ReadUIntBE(4);
    const int64_t offset = cmap + stream.ReadUIntBE(4);
    if (id == kMacRoman) found.mac = {SubtableKind::MacRoman, offset};
    if (id == kWindowsSymbol) found.symbol = {SubtableKind::WindowsSymbol, offset};
    if (id == kWindowsUnicode) found.unicode = {SubtableKind::WindowsUnicode, offset};
    // Of the Unicode platform's, only subtables of the first 65,536 characters have the formats read here.
    if (id >> 16 == kUnicodePlatform && (id & 0xFFFF) <= kLastBasicPlaneEncoding)
      platform_unicode = {SubtableKind::WindowsUnicode, offset};
  }
  // Some fonts map characters on the Unicode platform alone, which then stands for the Windows one.
  if (!found.unicode && !found.symbol) found.unicode = platform_unicode;
  return found;
}

// Unicode wins under WinAnsi even for a symbolic font. Otherwise a symbolic font prefers the
// symbol subtable, and the rest fall to Macintosh, symbol and Unicode in that order. With
// Macintosh and Unicode subtables present, MacRoman thus picks the Macintosh one and WinAnsi the
// Unicode one.
Subtable ChooseSubtable(BufferedStream& stream, int64_t cmap, EncodingKind encoding, bool symbolic) {
  const auto [mac, symbol, unicode] = FindSubtables(stream, cmap);
  if (unicode && encoding == EncodingKind::WinAnsi) return *unicode;
  if (symbol && symbolic) return *symbol;
  if (mac) return *mac;
  if (symbol) return *symbol;
  if (unicode) return *unicode;
  ThrowError(stream.Context(), RuntimeCode::Malformed);
}

/// A subtable of format 4.
class SegmentMap {
 public:
  /// Reads from the segment count on.
  SegmentMap(BufferedStream& stream, uint16_t glyph_count) : stream_(stream), glyph_count_(glyph_count) {
    constexpr size_t kSearchHintsSize = 6;
    // The count is stored doubled, so 14 means seven segments. Ends, starts, deltas and range
    // offsets follow as parallel arrays, which is why one loop after another fills the same
    // segments.
    segments_ = stream.Context().Arena().NewArray<Segment>(stream.ReadU16BE() / 2, {});
    stream.Advance(kSearchHintsSize);
    for (Segment& segment : segments_) segment.last = stream.ReadU16BE();
    stream.Advance(2);
    for (Segment& segment : segments_) segment.first = stream.ReadU16BE();
    for (Segment& segment : segments_) segment.delta = stream.ReadU16BE();
    for (Segment& segment : segments_) {
      // The range offset counts from its own word, so the position is taken before the read: a
      // word at 1000 that holds 20 puts the glyph list at 1020.
      const int64_t position = stream.Position();
      const uint16_t range_offset = stream.ReadU16BE();
      if (range_offset == 0) continue;
      // The subtraction is done in int, so a first of 0 gives -1 and passes. An empty segment,
      // with last just below first, is let through; one reversed further raises.
      Require(stream.Context(), segment.last >= segment.first - 1);
      segment.glyphs = position + range_offset;
    }
  }

  /// The glyph for a value below 0xFFFF; 0 when there is none.
  uint16_t Find(char16_t value) {
    // The first segment that holds the value wins, whatever order the segments come in.
    const auto segment = std::ranges::find_if(
        segments_, [&](const Segment& s) { return value <= s.last && value >= s.first; });
    if (segment == segments_.end()) return 0;
    // The sum wraps to 16 bits, as the format intends: value 0x41 with delta 0xFFE4 gives 0x10025,
    // hence glyph 0x25.
    if (segment->glyphs == 0) return value + segment->delta;

    // An entry takes two bytes: value 0x45 in a segment from 0x41 is entry 4, 8 bytes on. The seek
    // moves the shared stream, so the constructor must have read all its arrays before.
    stream_.Seek(segment->glyphs + 2 * (value - segment->first));
    const uint16_t glyph = stream_.ReadU16BE();
    return glyph == 0 || glyph >= glyph_count_ ? 0 : glyph + segment->delta;
  }

 private:
  struct Segment {
    uint16_t first;
    uint16_t last;
    uint16_t delta;
    int64_t glyphs;  ///< Where its list of glyphs lies; 0 when the delta alone maps it.
  };

  BufferedStream& stream_;
  uint16_t glyph_count_;
  std::span<Segment> segments_;
};

uint16_t MapThroughSegments(SegmentMap& map, SubtableKind kind, uint8_t code, EncodingKind encoding,
                            bool symbolic) {
  constexpr char16_t kSymbolArea = 0xF000;
  // Windows symbol fonts place their codes in the private area from 0xF000, so code 0x41 is first
  // tried as 0xF041. When that gives 0, a symbolic font falls back to the bare code or, in a
  // Unicode subtable, to the character's Unicode value.
  if (symbolic) {
    if (const uint16_t glyph = map.Find(kSymbolArea + code)) return glyph;
  }
  const bool by_code = symbolic ? kind != SubtableKind::WindowsUnicode
                                : kind == SubtableKind::MacRoman && encoding == EncodingKind::MacRoman;
  return map.Find(by_code ? code : UnicodeOf(code, encoding));
}

enum Format : uint16_t { kBytes = 0, kSegments = 4, kTrimmed = 6 };

/// Reads a subtable's format and goes on to what follows its length and language.
uint16_t EnterSubtable(BufferedStream& stream, const Subtable& subtable) {
  constexpr size_t kLengthAndLanguageSize = 4;
  stream.Seek(subtable.offset);
  const uint16_t format = stream.ReadU16BE();
  stream.Advance(kLengthAndLanguageSize);
  return format;
}

}  // namespace

std::span<const uint16_t> ReadCodeToGlyphTable(BufferedStream& stream, const truetype::SfntTable& cmap,
                                               uint16_t glyph_count, EncodingKind encoding, bool symbolic) {
  const Subtable subtable = ChooseSubtable(stream, cmap.offset, encoding, symbolic);
  const std::span<uint16_t> glyphs = stream.Context().Arena().NewArray<uint16_t>(kCodeCount, 0);
  const uint16_t format = EnterSubtable(stream, subtable);

  if (format == kBytes) {
    std::ranges::copy(stream.Take(kCodeCount), glyphs.begin());
  } else if (format == kTrimmed) {
    const size_t first = stream.ReadU16BE();
    // Codes past the one-byte range are cut off. Where first already lies beyond it, end falls
    // below first and the loop does not run.
    const size_t end = std::min(first + stream.ReadU16BE(), kCodeCount);
    for (size_t code = first; code < end; ++code) glyphs[code] = stream.ReadU16BE();
  } else if (format == kSegments) {
    SegmentMap map(stream, glyph_count);
    for (size_t code = 0; code < kCodeCount; ++code) {
      glyphs[code] = MapThroughSegments(map, subtable.kind, code, encoding, symbolic);
    }
  } else {
    ThrowError(stream.Context(), RuntimeCode::Malformed);
  }
  return glyphs;
}

std::span<const uint16_t> ReadUnicodeGlyphs(BufferedStream& stream, const truetype::SfntTable& cmap,
                                            uint16_t glyph_count, std::span<const char16_t> characters) {
  const std::optional<Subtable> unicode = FindSubtables(stream, cmap.offset).unicode;
  if (!unicode) return {};
  const std::span<uint16_t> glyphs = stream.Context().Arena().NewArray<uint16_t>(characters.size(), 0);
  const uint16_t format = EnterSubtable(stream, *unicode);

  if (format == kBytes) {
    const data_io::ByteSpan bytes = stream.Take(kCodeCount);
    for (size_t i = 0; i < characters.size(); ++i) {
      if (characters[i] != 0 && characters[i] < kCodeCount) glyphs[i] = bytes[characters[i]];
    }
  } else if (format == kTrimmed) {
    const char16_t first = stream.ReadU16BE();
    const uint16_t count = stream.ReadU16BE();
    // Characters come in any order, so each lookup seeks from the start of the array. With first
    // 0x20, character 0x41 is entry 33 and lies 66 bytes on.
    const int64_t start = stream.Position();
    for (size_t i = 0; i < characters.size(); ++i) {
      if (characters[i] == 0 || characters[i] < first || characters[i] - first >= count) continue;
      stream.Seek(start + 2 * (characters[i] - first));
      glyphs[i] = stream.ReadU16BE();
    }
  } else if (format == kSegments) {
    SegmentMap map(stream, glyph_count);
    for (size_t i = 0; i < characters.size(); ++i) {
      if (characters[i] != 0) glyphs[i] = map.Find(characters[i]);
    }
  } else {
    return {};
  }
  return glyphs;
}

}  // namespace qv::fonts::parsers
