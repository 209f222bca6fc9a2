#pragma once

#include <cstdint>

#include "runtime/vector.h"

namespace qv::pdf::viewer {

/// The columns or the rows of a layout. Cells of one size are kept as a run, so a million like pages cost no
/// more than one.
///
/// Pages stand `kGap` apart, and as a block in the middle of the extent. The first and the last cell reach to
/// its ends.
class GridAxis {
 public:
  static constexpr int32_t kGap = 8;
  static constexpr int32_t kBorder = 3;
  /// The least distance from a page to the edge of the content.
  static constexpr int32_t kMargin = kBorder + kGap / 2;

  /// What `cells` pages need besides their own size.
  static constexpr int64_t Spacing(int64_t cells) { return cells * kGap + 2 * kBorder; }

  explicit GridAxis(AppContext& ctx) : runs_(ctx) {}

  /// Adds cells for pages of `size` pixels.
  void Append(int32_t count, int64_t size);

  /// Makes the extent at least `room`, which centres pages that need less.
  void SpreadOver(int64_t room) { room_ = room; }

  /// The pixels that the pages need with their gaps and borders.
  int64_t ZoomedSize() const { return length_ + 2 * kBorder; }
  int64_t Extent() const { return std::max(ZoomedSize(), room_); }

  /// Where a cell begins; the extent for the one after the last.
  int64_t Edge(int32_t cell) const;

  /// The cell that holds the position, or the one nearest to it.
  int32_t CellAt(int64_t position) const;

 private:
  struct Run {
    int32_t first_cell;
    int64_t start;
    int64_t step;
  };

  int64_t LeadingSpace() const { return (Extent() - length_) / 2; }

  Vector<Run> runs_;
  int32_t count_ = 0;
  int64_t length_ = 0;
  int64_t room_ = 0;
};

}  // namespace qv::pdf::viewer
