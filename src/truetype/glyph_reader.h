#pragma once

#include <cstdint>

#include "truetype/error.h"
#include "truetype/font_tables.h"
#include "truetype/glyph_node.h"

namespace qv::truetype {

/// A glyph's record in 'hmtx' or 'vmtx'; glyphs past the full records share the last advance. Raises
/// `Malformed` past the data.
TTMetrics ReadMetricsRecord(data_io::BufferedStream& stream, const TTMetricsTable& table, uint16_t glyph);

/// Reads one glyph of the 'glyf' table, with its components and metrics. May yield.
class TTGlyphReader {
 public:
  /// The font must have outlines. The nodes and all they point to are made in `arena`.
  TTGlyphReader(const TTFontTables& font, data_io::BufferedStream& stream, TransientHeap& arena)
      : font_(font), stream_(stream), arena_(arena) {}

  /// A tree that is read without error fits the font's maxima. Raises `Malformed` for a glyph that lies
  /// outside its table or is cut short, and for flags that repeat beyond the points.
  TTError LoadGlyphTree(uint16_t glyph, TTGlyphNode& root);

 private:
  struct Location {
    int64_t offset;
    int64_t length;
  };

  Location GetGlyphLocation(uint16_t glyph);
  TTError ReadNode(TTGlyphNode& node, int depth);
  TTError ReadSimpleGlyph(TTGlyphNode& node, int contour_count);
  void ReadFlags(std::span<uint8_t> flags);
  TTError ReadComponents(TTGlyphNode& node, int depth);
  TTPlacement ReadPlacement(uint16_t flags);
  Bytecode ReadInstructions();
  void ReadMetrics(TTGlyphNode& node);

  const TTFontTables& font_;
  data_io::BufferedStream& stream_;
  TransientHeap& arena_;

  const TTGlyphNode* root_ = nullptr;
  int total_points_ = 0;
  int total_contours_ = 0;
  int total_components_ = 0;
};

}  // namespace qv::truetype
