// Here, not in src/pdf/viewer with `qv::pdf::viewer`: the painters below the viewer draw into regions.
// Areas of pixels as bands of spans, such as what a view must draw again, with their set operations.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/app_context.h"
#include "runtime/fixed.h"
#include "runtime/geometry.h"
#include "runtime/vector.h"

namespace qv::pdf::viewer {

/// The columns [x0, x1) of a row of a region: a part of the area, or the gap between two parts.
struct RegionSpan {
  int32_t x0;
  int32_t x1;
  bool inside;

  friend bool operator==(const RegionSpan&, const RegionSpan&) = default;
};

/// The band [y0, y1) of a region, in which every pixel row has the same spans.
struct RegionRow {
  int32_t y0;
  int32_t y1;
  uint32_t first_span;
  uint32_t span_count;  ///< 0 for the gap between two bands.
};

/// The columns [x0, x1) of one pixel row, or none when x0 >= x1.
struct ColumnRun {
  int32_t x0;
  int32_t x1;
};

enum class RegionOperation { Union, Intersection, ExclusiveOr, Difference };

/// An area of pixels, such as the part of a view that has to be drawn again. It is a value, made for areas of
/// a handful of rectangles.
///
/// Rows and spans are in ascending order and contiguous, gaps being explicit; neither starts or ends with a
/// gap, and no two neighbours are alike.
class Region {
 public:
  explicit Region(AppContext& ctx);

  /// The bounds are `rect`, even if that is empty.
  Region(AppContext& ctx, const IntRect& rect);

  /// The region of one run of columns for each row from `top` down, such as the columns that something has
  /// reached in each row.
  static Region FromRowRuns(AppContext& ctx, int32_t top, std::span<const ColumnRun> rows);

  static Region Combine(AppContext& ctx, const Region& a, const Region& b, RegionOperation operation);
  void CombineWith(const Region& other, RegionOperation operation);

  /// Scales every row and span, rounding outwards. Neighbours may then overlap and the bounds are stale, so
  /// the result is only good for Combine, within the bounds of either operand.
  void Scale(Fixed16_16 factor);

  /// Moves every row and span, saturating at the ends of the range.
  void Translate(IntPoint distance);

  bool IsEmpty() const;

  /// All zero for an empty result of Combine.
  const IntRect& Bounds() const { return bounds_; }

  std::span<const RegionRow> Rows() const { return rows_.Span(); }
  std::span<const RegionSpan> Spans(const RegionRow& row) const;

  /// The row that holds y, or null.
  const RegionRow* FindRow(int32_t y) const;

  /// The spans of the row that holds y; none if there is no such row.
  std::span<const RegionSpan> SpansAt(int32_t y) const;

  /// The span that holds x, or null.
  static const RegionSpan* FindSpan(std::span<const RegionSpan> spans, int32_t x);

  // The first edge beyond a coordinate; INT32_MAX if there is none.
  int32_t NextRowStart(int32_t y) const;
  static int32_t NextSpanStart(std::span<const RegionSpan> spans, int32_t x);

 private:
  /// Adds an inside span to the row under construction, which is whatever follows the last row's spans.
  void AppendSpan(int32_t x0, int32_t x1);

  /// Ends the row under construction.
  void AppendRow(int32_t y0, int32_t y1);

  uint32_t FinishedSpanCount() const;
  void UpdateBounds();

  AppContext* ctx_;
  IntRect bounds_{};
  Vector<RegionRow> rows_;
  Vector<RegionSpan> spans_;  ///< Those of every row, in order.
};

}  // namespace qv::pdf::viewer
