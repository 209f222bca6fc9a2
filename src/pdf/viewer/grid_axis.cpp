/*
 * Stores cells as runs of equal step, in ascending order, so that edges and cells are found by
 * binary search.
 */
#include "pdf/viewer/grid_axis.h"

namespace qv::pdf::viewer {

void GridAxis::Append(int32_t count, int64_t size) {
  const int64_t step = std::max<int64_t>(size, 1) + kGap;
  if (runs_.empty() || runs_.Back().step != step) runs_.PushBack({count_, length_, step});
  count_ += count;
  length_ += count * step;
}

int64_t GridAxis::Edge(int32_t cell) const {
  if (cell <= 0) return 0;
  if (cell >= count_) return Extent();
  const Run& run = *std::prev(std::ranges::upper_bound(runs_, cell, {}, &Run::first_cell));
  // Two pages of 100 pixels have a step of 108, so without extra room cell 1 begins at 3 + 108 =
  // 111.
  return LeadingSpace() + run.start + (cell - run.first_cell) * run.step;
}

int32_t GridAxis::CellAt(int64_t position) const {
  if (runs_.empty() || position <= LeadingSpace()) return 0;
  const int64_t along = std::min(position - LeadingSpace(), length_ - 1);
  const Run& run = *std::prev(std::ranges::upper_bound(runs_, along, {}, &Run::start));
  return run.first_cell + static_cast<int32_t>((along - run.start) / run.step);
}

}  // namespace qv::pdf::viewer
