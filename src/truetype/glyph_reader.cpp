/*
 * Reads a glyph and its components from the font into a tree of nodes. LoadGlyphTree resets the
 * running totals and starts ReadNode, which finds the data, checks the header, reads an outline or
 * a list of components, recurses into the latter and then adds the metrics. All of it shares one
 * stream position, so whatever lies in sequence is read before anything else seeks. Bad values
 * come back as a TTError, while Require and reads past the data raise instead.
 */
#include "truetype/glyph_reader.h"

#include <algorithm>

#include "runtime/errors.h"

namespace qv::truetype {
namespace {

using data_io::BufferedStream;

// The contour count and the four box coordinates, two bytes each.
constexpr int64_t kGlyphHeaderSize = 10;
constexpr int kCompositeContourCount = -1;

// A font's own maxima allow trees that would never finish, so there are ours as well.
constexpr int kDeepestComponent = 32;
constexpr int kMostComponents = 512;

enum PointEncoding : uint8_t {
  kShortX = 0x02,
  kShortY = 0x04,
  kRepeat = 0x08,
  kSameOrPositiveX = 0x10,
  kSameOrPositiveY = 0x20,
};

enum ComponentFlag : uint16_t {
  kArgumentsAreWords = 0x0001,
  kArgumentsAreOffset = 0x0002,
  kRoundToGrid = 0x0004,
  kHasScale = 0x0008,
  kMoreComponents = 0x0020,
  kHasTwoScales = 0x0040,
  kHasTwoByTwo = 0x0080,
  kHasInstructions = 0x0100,
  kUseMyMetrics = 0x0200,
  kScaledOffset = 0x0800,
  kUnscaledOffset = 0x1000,
};

// Each coordinate is a step from the one before. A short step is one byte, with kSameOrPositive as
// its sign; otherwise that bit means no step and no bytes, and its absence a signed word. Byte 30
// with the bit, then the bit alone, then the word -50 give 30, 30 and -20.
template <int32_t TTPoint::*kAxis, uint8_t kShort, uint8_t kSameOrPositive>
void ReadCoordinates(BufferedStream& stream, std::span<const uint8_t> flags, std::span<TTPoint> points) {
  int32_t coordinate = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (flags[i] & kShort) {
      const int32_t distance = stream.ReadByte();
      coordinate += flags[i] & kSameOrPositive ? distance : -distance;
    } else if (!(flags[i] & kSameOrPositive)) {
      coordinate += stream.ReadS16BE();
    }
    points[i].*kAxis = coordinate;
  }
}

}  // namespace

// The table must have at least one full record. With 3 of them, glyph 5 takes its advance from
// record 2 at byte 8 and its bearing from byte 16, behind 12 bytes of records and the bearings of
// glyphs 3 and 4. For a glyph with a full record, the bearing just follows the advance.
TTMetrics ReadMetricsRecord(BufferedStream& stream, const TTMetricsTable& table, uint16_t glyph) {
  stream.Seek(table.offset + 4 * std::min<int>(glyph, table.full_records - 1));
  const int16_t advance = stream.ReadS16BE();
  if (glyph >= table.full_records) stream.Seek(table.offset + 2 * (table.full_records + glyph));
  return {advance, stream.ReadS16BE()};
}

TTError TTGlyphReader::LoadGlyphTree(uint16_t glyph, TTGlyphNode& root) {
  root = {.glyph = glyph};
  // Set before the tree is read, because ReadMetrics takes the root's y_max for nodes of a font
  // without vertical metrics.
  root_ = &root;
  total_points_ = total_contours_ = total_components_ = 0;
  if (const TTError error = ReadNode(root, 0); Failed(error)) return error;

  if (root.points.empty() && !root.first_component) {
    // An empty glyph is a single point at its origin.
    static constexpr TTPoint kOrigin[] = {{}};
    static constexpr uint8_t kFlags[] = {kOnCurve};
    static constexpr uint16_t kContourEnds[] = {0};
    root.points = kOrigin;
    root.flags = kFlags;
    root.contour_ends = kContourEnds;
  }
  return TTError::None;
}

// A glyph ends where the next begins, so two adjacent entries are read. Short entries count pairs
// of bytes: 150 stands for byte 300.
TTGlyphReader::Location TTGlyphReader::GetGlyphLocation(uint16_t glyph) {
  const size_t entry_size = font_.long_locations ? 4 : 2;
  const int64_t unit = font_.long_locations ? 1 : 2;
  stream_.Seek(font_.locations.offset + glyph * entry_size);
  const int64_t start = stream_.ReadUIntBE(entry_size) * unit;
  int64_t end = stream_.ReadUIntBE(entry_size) * unit;

  // Long offsets need not be in order; such a glyph may reach to the end of the table.
  if (font_.long_locations && end < start) end = font_.glyphs.length;
  Require(stream_.Context(), end >= start);
  // A table cut short, by its record or where the data ends, keeps the glyphs that lie wholly within it, as
  // other readers do; the others are blank.
  const Location blank = {font_.glyphs.offset, 0};
  if (end > font_.glyphs.length) return blank;
  if (end > start) {
    stream_.Seek(font_.glyphs.offset + end - 1);
    if (stream_.AtEnd()) return blank;
  }
  return {font_.glyphs.offset + start, end - start};
}

TTError TTGlyphReader::ReadNode(TTGlyphNode& node, int depth) {
  if (node.glyph >= font_.profile.glyphs) return TTError::BadGlyphData;
  const Location location = GetGlyphLocation(node.glyph);
  if (location.length != 0) {
    stream_.Seek(location.offset);
    const int contour_count = stream_.ReadS16BE();
    if (contour_count < kCompositeContourCount) return TTError::UnknownGlyphFormat;
    node.x_min = stream_.ReadS16BE();
    const int16_t y_min = stream_.ReadS16BE();
    const int16_t x_max = stream_.ReadS16BE();
    node.y_max = stream_.ReadS16BE();
    if (node.x_min > x_max || y_min > node.y_max) return TTError::InvertedGlyphBox;

    TTError error = TTError::None;
    // A bare header with no contours counts as blank. No contours with more data behind the header
    // goes to ReadSimpleGlyph, which rejects the count.
    if (contour_count == kCompositeContourCount) {
      error = ReadComponents(node, depth);
    } else if (contour_count != 0 || location.length != kGlyphHeaderSize) {
      error = ReadSimpleGlyph(node, contour_count);
    }
    if (Failed(error)) return error;
  }
  // Comes last because it seeks away from the glyph. Glyphs of zero length have metrics too.
  ReadMetrics(node);
  return TTError::None;
}

TTError TTGlyphReader::ReadSimpleGlyph(TTGlyphNode& node, int contour_count) {
  if (contour_count < 1 || contour_count > font_.profile.contours) return TTError::BadContourCount;
  total_contours_ += contour_count;
  if (total_contours_ > font_.profile.ContoursOfAnyGlyph()) return TTError::BadGlyphData;

  const std::span<uint16_t> contour_ends = arena_.NewArray<uint16_t>(contour_count);
  int point_count = 0;
  for (uint16_t& end : contour_ends) {
    end = stream_.ReadU16BE();
    // Each contour needs at least one point: after an end of 3, the next must be 4 or more.
    if (end < point_count) return TTError::BadGlyphData;
    point_count = end + 1;
  }
  // The total covers the whole tree and is checked before flags and points are allocated, so an
  // element made for the font's maxima holds every point.
  total_points_ += point_count;
  if (total_points_ > font_.profile.PointsOfAnyGlyph()) return TTError::BadGlyphData;
  node.instructions = ReadInstructions();

  const std::span<uint8_t> flags = arena_.NewArray<uint8_t>(point_count);
  const std::span<TTPoint> points = arena_.NewArray<TTPoint>(point_count);
  ReadFlags(flags);
  ReadCoordinates<&TTPoint::x, kShortX, kSameOrPositiveX>(stream_, flags, points);
  ReadCoordinates<&TTPoint::y, kShortY, kSameOrPositiveY>(stream_, flags, points);
  // Both coordinate passes need the packing bits, so they go only now.
  for (uint8_t& flag : flags) flag &= kOnCurve;

  node.contour_ends = contour_ends;
  node.flags = flags;
  node.points = points;
  return TTError::None;
}

void TTGlyphReader::ReadFlags(std::span<uint8_t> flags) {
  for (size_t at = 0; at < flags.size();) {
    const uint8_t flag = flags[at++] = stream_.ReadByte();
    if (!(flag & kRepeat)) continue;
    // The count is of further points: a flag followed by 3 covers four in all.
    const size_t repeats = stream_.ReadByte();
    Require(stream_.Context(), repeats <= flags.size() - at);
    std::ranges::fill(flags.subspan(at, repeats), flag);
    at += repeats;
  }
}

TTError TTGlyphReader::ReadComponents(TTGlyphNode& node, int depth) {
  // Also ends a glyph that contains itself, directly or through others.
  if (depth >= std::min<int>(font_.profile.component_depth, kDeepestComponent))
    return TTError::TooManyComponents;

  TTGlyphNode** link = &node.first_component;
  bool has_instructions = false;
  uint16_t flags = kMoreComponents;
  for (int count = 1; flags & kMoreComponents; ++count) {
    if (count > font_.profile.component_elements || ++total_components_ > kMostComponents) {
      return TTError::TooManyComponents;
    }
    flags = stream_.ReadU16BE();
    has_instructions |= (flags & kHasInstructions) != 0;
    TTGlyphNode& component = *arena_.New<TTGlyphNode>();
    component.glyph = stream_.ReadU16BE();
    component.placement = ReadPlacement(flags);
    *link = &component;
    link = &component.next_component;
  }
  // The program follows the last component record, so it and the records must be read before
  // ReadNode seeks elsewhere.
  if (has_instructions) node.instructions = ReadInstructions();

  for (TTGlyphNode* component = node.first_component; component; component = component->next_component) {
    if (const TTError error = ReadNode(*component, depth + 1); Failed(error)) return error;
  }
  return TTError::None;
}

TTPlacement TTGlyphReader::ReadPlacement(uint16_t flags) {
  // Offsets are signed, point numbers are not: the byte 0xFF is -1 or 255.
  const auto read_argument = [&]() -> int32_t {
    const bool is_signed = flags & kArgumentsAreOffset;
    if (flags & kArgumentsAreWords) return is_signed ? stream_.ReadS16BE() : stream_.ReadU16BE();
    return is_signed ? static_cast<int8_t>(stream_.ReadByte()) : stream_.ReadByte();
  };
  // 0x2000 is 0.5 in 2.14; times 4 it is 0x8000, which is 0.5 in 16.16.
  const auto read_2dot14 = [&] { return Fixed16_16::FromRaw(stream_.ReadS16BE() * 4); };

  // Braces fix the order of evaluation, so the first argument is read first.
  TTPlacement placement = {.arguments = {read_argument(), read_argument()},
                           .arguments_are_offset = (flags & kArgumentsAreOffset) != 0,
                           .round_offset = (flags & kRoundToGrid) != 0,
                           .scale_offset = (flags & kScaledOffset) && !(flags & kUnscaledOffset),
                           .use_my_metrics = (flags & kUseMyMetrics) != 0};
  Matrix& matrix = placement.matrix;
  if (flags & kHasTwoByTwo) {
    for (Fixed16_16* entry : {&matrix.a, &matrix.b, &matrix.c, &matrix.d}) *entry = read_2dot14();
  } else if (flags & kHasTwoScales) {
    matrix.a = read_2dot14();
    matrix.d = read_2dot14();
  } else if (flags & kHasScale) {
    matrix.a = matrix.d = read_2dot14();
  }
  return placement;
}

Bytecode TTGlyphReader::ReadInstructions() { return arena_.Copy(stream_.Take(stream_.ReadU16BE())); }

void TTGlyphReader::ReadMetrics(TTGlyphNode& node) {
  if (font_.horizontal_metrics)
    node.horizontal = ReadMetricsRecord(stream_, *font_.horizontal_metrics, node.glyph);
  if (font_.vertical_metrics) {
    node.vertical = ReadMetricsRecord(stream_, *font_.vertical_metrics, node.glyph);
  } else {
    // With ascender 800, descender -200 and a root y_max of 700, the advance is 1000 and the
    // bearing 100, which SetPhantomPoints turns into a top at 800 for the root.
    node.vertical = {static_cast<int16_t>(font_.ascender - font_.descender),
                     static_cast<int16_t>(font_.ascender - root_->y_max)};
  }
}

}  // namespace qv::truetype
