#pragma once

#include <cstdint>

#include "pdf/store/object_pool.h"

namespace qv::pdf::store {

/// A set of offsets, kept as ranges [start, end) that neither overlap nor touch.
template <class Offset>
class RangeSet {
 public:
  struct Range : TreeNode {
    Offset Start() const { return key; }
    Offset End() const { return end; }

    Offset key;
    Offset end;
  };

  explicit RangeSet(AppContext& ctx) : ranges_(ctx) {}
  RangeSet(AppContext& ctx, Offset start, Offset end) : RangeSet(ctx) { Insert(start, end); }
  RangeSet(const RangeSet& other) : RangeSet(other.ranges_.Context()) { Insert(other); }
  RangeSet& operator=(const RangeSet& other);

  /// An empty or reversed range adds nothing.
  void Insert(Offset start, Offset end);
  void Insert(const RangeSet& other);

  RangeSet Union(const RangeSet& other) const;
  RangeSet Subtract(const RangeSet& other) const;

  bool IsEmpty() const { return ranges_.empty(); }
  bool Contains(Offset offset) const;

  /// The ranges in ascending order.
  auto begin() const { return ranges_.begin(); }
  auto end() const { return ranges_.end(); }

 private:
  ObjectPool<Range> ranges_;
};

extern template class RangeSet<int32_t>;
extern template class RangeSet<int64_t>;

/// What a viewer keeps track of: bytes that have arrived, or page numbers.
using ByteRangeSet = RangeSet<int32_t>;

/// What a data store is asked for.
class ByteRangeSet64 : public RangeSet<int64_t> {
 public:
  using RangeSet::RangeSet;
};

/// What has arrived of a file and what is still awaited.
struct ByteRangeTracker {
  void MarkAvailable(const ByteRangeSet& arrived) {
    available.Insert(arrived);
    pending = pending.Subtract(arrived);
  }

  ByteRangeSet available;
  ByteRangeSet pending;
};

}  // namespace qv::pdf::store
