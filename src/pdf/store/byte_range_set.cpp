/*
 * Keeps offsets as ordered half-open ranges in a tree, merging on insertion so that ranges never
 * overlap or touch. Copies, unions and differences are all built through Insert.
 */
#include "pdf/store/byte_range_set.h"

#include <algorithm>

namespace qv::pdf::store {

template <class Offset>
RangeSet<Offset>& RangeSet<Offset>::operator=(const RangeSet& other) {
  // Clearing first would empty the source of a self-assignment.
  if (this != &other) {
    ranges_.Clear();
    Insert(other);
  }
  return *this;
}

// A neighbour is stretched wherever that will do, so that a set that grows at either end needs no new nodes.
template <class Offset>
void RangeSet<Offset>::Insert(Offset start, Offset end) {
  if (start >= end) return;
  // LowerBound finds the last range that starts at or before the offset, UpperBound the first at
  // or after it. Adding [5, 10) to [0, 5) and [10, 15) stretches the first to [0, 10), and the
  // loop below then absorbs the second, leaving [0, 15).
  Range* range = ranges_.LowerBound(start);
  if (!range || range->end < start) range = ranges_.UpperBound(start);
  if (!range || range->key > end) range = &ranges_.Add({{}, start, end});
  // Lowering the key in place keeps the tree's order, as no other range starts between the new key
  // and the old.
  range->key = std::min(range->key, start);
  range->end = std::max(range->end, end);

  for (Range* next; (next = ranges_.UpperBound(range->key + 1)) && next->key <= range->end;) {
    range->end = std::max(range->end, next->end);
    ranges_.EraseNode(*next);
  }
}

template <class Offset>
void RangeSet<Offset>::Insert(const RangeSet& other) {
  for (const Range& range : other) Insert(range.key, range.end);
}

template <class Offset>
RangeSet<Offset> RangeSet<Offset>::Union(const RangeSet& other) const {
  RangeSet both = *this;
  both.Insert(other);
  return both;
}

template <class Offset>
RangeSet<Offset> RangeSet<Offset>::Subtract(const RangeSet& other) const {
  RangeSet rest(ranges_.Context());
  // Both sets ascend, so one pass over the holes serves all ranges. Taking [5, 25) from [0, 10)
  // and [20, 30) leaves [0, 5) and [25, 30); reversed pieces met on the way, such as [25, 10), are
  // dropped by Insert.
  auto hole = other.begin();
  for (const Range& range : *this) {
    Offset start = range.key;
    for (; hole != other.end() && hole->key < range.end; ++hole) {
      rest.Insert(start, hole->key);
      start = std::max(start, hole->end);
      if (start > range.end) break;  // This hole may reach into the next range too.
    }
    rest.Insert(start, range.end);
  }
  return rest;
}

template <class Offset>
bool RangeSet<Offset>::Contains(Offset offset) const {
  const Range* range = ranges_.LowerBound(offset);
  return range && offset < range->end;
}

// The templates are defined in this file, so another offset type needs its own line here.
template class RangeSet<int32_t>;
template class RangeSet<int64_t>;

}  // namespace qv::pdf::store
