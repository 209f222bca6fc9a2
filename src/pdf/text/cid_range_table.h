#pragma once

#include <algorithm>
#include <numeric>

#include "runtime/vector.h"

namespace qv::pdf::text {

/// Values by ranges of CIDs. Add the ranges, of which a later one covers an earlier; seal; then look up.
template <class T>
class CIDRangeTable {
 public:
  explicit CIDRangeTable(AppContext& ctx) : ranges_(ctx) {}

  void Add(uint32_t first, uint32_t last, const T& value) {
    if (first > last) return;
    if (!ranges_.empty()) {
      Range& previous = ranges_.Back();
      if (first == uint64_t{previous.last} + 1 && value == previous.value) {
        previous.last = last;
        return;
      }
      is_ascending_ = is_ascending_ && first > previous.last;
    }
    ranges_.PushBack({first, last, value});
  }

  void Seal(AppContext& ctx) {
    if (!is_ascending_) *this = VisibleParts(ctx);
  }

  /// Null for a CID that no range holds.
  const T* Find(uint32_t cid) const {
    const Range* range = std::ranges::lower_bound(ranges_, cid, {}, &Range::last);
    return range != ranges_.end() && range->first <= cid ? &range->value : nullptr;
  }

  size_t MemorySize() const { return ranges_.MemorySize(); }

 private:
  struct Range {
    uint32_t first;
    uint32_t last;
    T value;
  };

  /// Sweeps over the CIDs with a heap of the ranges that have begun, the latest added on top.
  CIDRangeTable VisibleParts(AppContext& ctx) const {
    Vector<uint32_t> waiting(ctx);
    waiting.Resize(ranges_.size());
    std::iota(waiting.begin(), waiting.end(), 0);
    std::ranges::sort(waiting, std::greater(), [&](uint32_t index) { return ranges_[index].first; });

    CIDRangeTable visible(ctx);
    Vector<uint32_t> begun(ctx);
    for (uint64_t cid = 0; !waiting.empty() || !begun.empty();) {
      const uint64_t next_start = waiting.empty() ? UINT64_MAX : ranges_[waiting.Back()].first;
      if (begun.empty() || next_start == cid) {
        cid = next_start;
        begun.PushBack(waiting.Back());
        waiting.PopBack();
        std::ranges::push_heap(begun);
      } else if (const Range& top = ranges_[begun.Front()]; top.last < cid) {
        std::ranges::pop_heap(begun);
        begun.PopBack();
      } else {
        const uint64_t last = std::min<uint64_t>(top.last, next_start - 1);
        visible.Add(cid, last, top.value);
        cid = last + 1;
      }
    }
    return visible;
  }

  Vector<Range> ranges_;
  bool is_ascending_ = true;
};

}  // namespace qv::pdf::text
