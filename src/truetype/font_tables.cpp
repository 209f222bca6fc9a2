/*
 * Reads the tables that describe a font as a whole and keeps their values, so that glyph data can
 * be located later. The constructor takes 'head' first, since its em size scales the bounding box,
 * then the limits in 'maxp' and the metrics headers. Unusable required tables raise an error,
 * while other gaps only leave the font without outlines or metrics. Hinting programs and control
 * values are copied separately, on request, into the caller's arena.
 */
#include "truetype/font_tables.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/errors.h"

namespace qv::truetype {
namespace {

using data_io::BufferedStream;

// Where fields lie in their tables.
constexpr int64_t kHeadMagic = 12;
constexpr int64_t kHeadGlyphBox = 36;
constexpr int64_t kHeadLocationFormat = 50;
constexpr int64_t kMetricsHeaderAscender = 4;
constexpr int64_t kMetricsHeaderFullRecords = 34;
constexpr int64_t kOS2TypoAscender = 68;

constexpr uint32_t kMagicNumber = 0x5F0F3CF5;
constexpr uint16_t kForceIntegerPpem = 8;
constexpr uint16_t kSmallestEm = 16;
constexpr uint16_t kLargestEm = 16384;

// For tables without which the font cannot be built; the optional ones are looked up directly.
SfntTable RequireTable(AppContext& ctx, const SfntDirectory& directory, uint32_t tag) {
  const std::optional<SfntTable> table = directory.FindTable(tag);
  Require(ctx, table.has_value());
  return *table;
}

uint16_t ReadU16At(BufferedStream& stream, int64_t position) {
  stream.Seek(position);
  return stream.ReadU16BE();
}

/// A box in font units as ems, with a tenth of an em all around.
FixedRect PaddedBoxInEms(IntRect box, uint16_t units_per_em) {
  // A tenth of 65536, truncated.
  constexpr int64_t kTenth = 6553;
  const auto in_ems = [&](int32_t units, int64_t margin) {
    // The margin is multiplied by the em size because the division below takes it out again. At
    // 1000 units per em, a left edge of 500 gives (32768000 - 6553000) / 1000 = 26215, about 0.4
    // em.
    const int64_t padded = (int64_t{units} << 16) + margin * units_per_em;
    // The clamp matters for tiny em sizes: at one unit per em, -32768 less the margin falls below
    // the 32-bit range.
    return Fixed16_16::FromRaw(std::clamp<int64_t>(padded / units_per_em, -INT32_MAX, INT32_MAX));
  };
  return {in_ems(box.x0, -kTenth), in_ems(box.y0, -kTenth), in_ems(box.x1, kTenth), in_ems(box.y1, kTenth)};
}

}  // namespace

TTFontTables::TTFontTables(BufferedStream& stream, int64_t face) : directory(stream, face) {
  const SfntTable head = RequireTable(stream.Context(), directory, Tag("head"));
  stream.Seek(head.offset + kHeadMagic);
  // A wrong number is not refused here; it only turns outlines off at the end.
  const bool has_magic = stream.ReadUIntBE(4) == kMagicNumber;
  whole_pixel_sizes = stream.ReadU16BE() & kForceIntegerPpem;
  units_per_em = stream.ReadU16BE();
  // Must hold before the metrics are read, as the bounding box is divided by this value.
  Require(stream.Context(), units_per_em != 0);
  stream.Seek(head.offset + kHeadGlyphBox);
  // Braced initialisers are evaluated from left to right, so the four reads follow the order in
  // the table: x0, y0, x1, y1.
  const IntRect glyph_box = {stream.ReadS16BE(), stream.ReadS16BE(), stream.ReadS16BE(), stream.ReadS16BE()};
  long_locations = ReadU16At(stream, head.offset + kHeadLocationFormat) != 0;

  ReadMaxProfile(stream);
  const bool has_metrics = ReadMetricsHeaders(stream, glyph_box);

  const std::optional<SfntTable> glyf = directory.FindLastTable(Tag("glyf"));
  const std::optional<SfntTable> loca = directory.FindLastTable(Tag("loca"));
  glyphs = glyf.value_or(SfntTable{});
  locations = loca.value_or(SfntTable{});
  // An em of 0 has already been refused above, but one of 10 or 20000 merely leaves the font
  // without outlines.
  has_outlines =
      has_magic && has_metrics && glyf && loca && units_per_em >= kSmallestEm && units_per_em <= kLargestEm;
}

void TTFontTables::ReadMaxProfile(BufferedStream& stream) {
  stream.Seek(RequireTable(stream.Context(), directory, Tag("maxp")).offset);
  Require(stream.Context(), stream.ReadUIntBE(4) == kVersion1);
  // The fields are consecutive in the table and read without seeking, so this list must keep the
  // table's order.
  for (uint16_t* field :
       {&profile.glyphs, &profile.points, &profile.contours, &profile.composite_points,
        &profile.composite_contours, &profile.zones, &profile.twilight_points, &profile.storage,
        &profile.function_definitions, &profile.instruction_definitions, &profile.stack_elements,
        &profile.instruction_bytes, &profile.component_elements, &profile.component_depth}) {
    *field = stream.ReadU16BE();
  }
  Require(stream.Context(), profile.glyphs != 0);

  // Many fonts understate these two.
  profile.component_elements = std::max<uint16_t>(profile.component_elements, 3);
  profile.component_depth = std::max<uint16_t>(profile.component_depth, 1);
}

// Returns false when 'hhea' is missing or counts no full records. The ascender, descender,
// bounding box and vertical metrics then keep their defaults, and the caller turns outlines off.
bool TTFontTables::ReadMetricsHeaders(BufferedStream& stream, IntRect glyph_box) {
  const std::optional<SfntTable> hhea = directory.FindTable(Tag("hhea"));
  if (!hhea) return false;
  const uint16_t full_records = ReadU16At(stream, hhea->offset + kMetricsHeaderFullRecords);
  if (full_records == 0) return false;
  // A missing 'hmtx' leaves the horizontal metrics empty but is no failure.
  if (const auto hmtx = directory.FindTable(Tag("hmtx"))) horizontal_metrics = {hmtx->offset, full_records};

  const std::optional<SfntTable> vhea = directory.FindTable(Tag("vhea"));
  const std::optional<SfntTable> vmtx = directory.FindTable(Tag("vmtx"));
  // Vertical metrics need both tables and at least one full record; otherwise they stay empty.
  if (vhea && vmtx) {
    const uint16_t count = ReadU16At(stream, vhea->offset + kMetricsHeaderFullRecords);
    if (count != 0) vertical_metrics = {vmtx->offset, count};
  }

  stream.Seek(hhea->offset + kMetricsHeaderAscender);
  ascender = stream.ReadS16BE();
  // Keeps the descender of 'hhea', because 'OS/2' may replace the member below and the box has to
  // cover both.
  const int16_t line_descender = descender = stream.ReadS16BE();
  if (const auto os2 = directory.FindTable(Tag("OS/2"))) {
    stream.Seek(os2->offset + kOS2TypoAscender);
    ascender = stream.ReadS16BE();
    descender = stream.ReadS16BE();
  }

  // Taking the negative magnitude accepts descenders stored with either sign: 200 and -200 both
  // lower the box to -200. With y0 at -150 and descenders of -200 and -250, the bottom becomes
  // -250.
  glyph_box.y0 = std::min({glyph_box.y0, -std::abs(descender), -std::abs(line_descender)});
  glyph_box.y1 = std::max<int32_t>(glyph_box.y1, ascender);
  bounding_box = PaddedBoxInEms(glyph_box, units_per_em);
  return true;
}

TTHintingData TTFontTables::ReadHintingData(BufferedStream& stream, TransientHeap& arena) const {
  // A missing table is replaced by a default SfntTable instead of being refused.
  const auto find = [&](uint32_t tag) { return directory.FindTable(tag).value_or(SfntTable{}); };
  TTHintingData data = {.profile = profile,
                        .units_per_em = units_per_em,
                        .whole_pixel_sizes = whole_pixel_sizes,
                        .font_program = CopyTable(stream, find(Tag("fpgm")), arena),
                        .control_value_program = CopyTable(stream, find(Tag("prep")), arena)};

  const SfntTable cvt = find(Tag("cvt "));
  // Each value takes two bytes, and an odd last byte is dropped: a length of 7 gives 3 values. The
  // count is capped at 65535.
  const size_t count = std::min<int64_t>(cvt.length / 2, UINT16_MAX);
  stream.Seek(cvt.offset);
  stream.ReadExact(2 * count);
  const std::span<int16_t> control_values = arena.NewArray<int16_t>(count);
  for (int16_t& value : control_values) value = stream.ReadS16BE();
  // The result refers to the array in the arena, so it must not outlive the arena.
  data.control_values = control_values;
  return data;
}

}  // namespace qv::truetype
