// The coverage of one row of pixels, as runs that are empty, full or partial.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/geometry.h"
#include "runtime/small_vector.h"

namespace qv::im {

enum class SpanKind : uint8_t { Empty, Full, Partial };

/// Columns that are covered alike. A run begins where the one before it ends.
struct SpanRun {
  SpanKind kind;
  int32_t end;
};

/// The coverage of one row of pixels, as the sum over the shape's interior pieces of the area to the right of
/// their left border less the area to the right of their right border.
///
/// Only the change from each column to the next is stored, and only where a border passes, so the cost of a
/// row does not grow with the width of what it covers.
class CoverageRow {
 public:
  /// For the columns [x0, x1).
  CoverageRow(AppContext& ctx, int32_t x0, int32_t x1);

  /// Counts a straight piece of border, going down within the row: `sign` is 1 on a left border, -1 on a
  /// right.
  void AddEdgeArea(FixedPoint from, FixedPoint to, int32_t sign);

  /// Turns the borders counted so far into `Runs` and `Bytes`, and starts afresh.
  void Finish() { IsNarrow() ? FinishNarrow() : FinishWide(); }

  /// They reach over the whole row: the first begins at minus infinity and the last, an empty one, never
  /// ends.
  std::span<const SpanRun> Runs() const { return runs_; }

  /// The coverage of the columns from x0 on, valid inside partial runs.
  uint8_t* Bytes() { return bytes_.data(); }

 private:
  static constexpr size_t kInlineColumns = 48;

  void AddSlantedArea(int64_t left, int64_t right, int32_t height, int32_t sign);
  bool IsNarrow() const { return changed_.empty(); }
  void FinishNarrow();
  void FinishWide();
  void MarkChanged(size_t first, size_t last);
  void EndRun(SpanKind kind, SpanKind next, int32_t column);

  int32_t x0_;
  int32_t width_;
  SmallVector<int32_t, kInlineColumns> changes_;  ///< In 16.16, by column; one more takes what spills over.
  SmallVector<uint64_t, 16> changed_;             ///< A bit for each column, unless the row is narrow.
  SmallVector<uint8_t, kInlineColumns> bytes_;
  SmallVector<SpanRun, 16> runs_;
};

}  // namespace qv::im
