// What is kept of a TrueType font's tables; everything else is read when it is asked for.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/geometry.h"
#include "truetype/instance.h"
#include "truetype/max_profile.h"
#include "truetype/sfnt_directory.h"

namespace qv::truetype {

/// 'hmtx' or 'vmtx': full records for the first glyphs, and only bearings for the rest.
struct TTMetricsTable {
  int64_t offset = 0;
  uint16_t full_records = 0;
};

/// What is kept of a TrueType font's tables. Everything else is read when it is asked for.
struct TTFontTables {
  /// Of the face whose directory lies at `face`; see `FindFace`. Raises `Malformed` when 'head' or 'maxp' is
  /// missing or unusable. A font that only lacks what outlines need is built, without them.
  TTFontTables(data_io::BufferedStream& stream, int64_t face);

  /// Copies 'fpgm', 'prep' and 'cvt ' into an arena. Raises `Malformed` when one runs past the data.
  TTHintingData ReadHintingData(data_io::BufferedStream& stream, TransientHeap& arena) const;

  SfntDirectory directory;
  TTMaxProfile profile;
  uint16_t units_per_em = 0;
  bool whole_pixel_sizes = false;

  /// In ems, with a margin, and tall enough for the ascender and descender.
  FixedRect bounding_box{};

  bool has_outlines = false;
  SfntTable glyphs;
  SfntTable locations;
  bool long_locations = false;

  int16_t ascender = 0;
  int16_t descender = 0;
  std::optional<TTMetricsTable> horizontal_metrics;
  std::optional<TTMetricsTable> vertical_metrics;

 private:
  void ReadMaxProfile(data_io::BufferedStream& stream);
  bool ReadMetricsHeaders(data_io::BufferedStream& stream, IntRect glyph_box);
};

}  // namespace qv::truetype
