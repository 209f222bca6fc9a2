// The edges under the scan converter's sweep line, left to right, with their winding sums.
#pragma once

#include <algorithm>
#include <cstdint>

#include "im/coverage_row.h"
#include "im/scan_edge.h"
#include "runtime/memory_buffer.h"

namespace qv::im {

/// An edge that the sweep line is crossing. Within a row it counts as the straight chord from `start` to
/// `end`.
struct ActiveEdgeState {
  static constexpr Fixed16_16 kNever = Fixed16_16::Max();

  Fixed16_16 ChordXAt(Fixed16_16 y) const {
    if (y == start.y || start.x == end.x) return start.x;
    if (y == end.y) return end.x;
    const int64_t run =
        (int64_t{end.x.raw} - start.x.raw) * (y.raw - start.y.raw) / (end.y.raw - start.y.raw);
    return Fixed16_16::FromRaw(static_cast<int32_t>(start.x.raw + run));
  }

  // Whether the chord lies left or right of x at height y. Within its rows a chord lies between the x of its
  // ends, which settles most of these without the division.
  bool ChordLeftOf(Fixed16_16 y, Fixed16_16 x) const {
    if (start.y <= y && y <= end.y) {
      if (std::max(start.x, end.x) < x) return true;
      if (std::min(start.x, end.x) >= x) return false;
    }
    return ChordXAt(y) < x;
  }
  bool ChordRightOf(Fixed16_16 y, Fixed16_16 x) const {
    if (start.y <= y && y <= end.y) {
      if (std::min(start.x, end.x) > x) return true;
      if (std::max(start.x, end.x) <= x) return false;
    }
    return ChordXAt(y) > x;
  }

  ActiveEdgeState* left;  ///< Null while the record is not in use.
  ActiveEdgeState* right;
  FixedPoint start;
  FixedPoint end;
  Fixed16_16 crossing_y;  ///< Where it will change places with its right neighbour.
  int32_t winding;        ///< The sum of the directions of this edge and all to its left.
  int32_t border;         ///< 1 while the shape begins at this edge, -1 while it ends there, else 0.
  FixedPoint counted_to;  ///< Its area as a border has been counted down to here.
  ScanEdge edge;
};

/// The edges under the sweep line, from left to right, with their winding sums.
///
/// The sums tell under the fill rule which edges are borders of the shape. Every change of order is made of
/// swaps between neighbours, each of which touches two sums only, and an edge's area is counted only when its
/// part as a border ends. So an event costs the same however many edges are active.
class ActiveEdgeTable {
 public:
  using State = ActiveEdgeState;

  /// `box` holds every edge that will come.
  ActiveEdgeTable(AppContext& ctx, FillRule rule, const FixedRect& box, CoverageRow& row, WorkCounter& work);
  ActiveEdgeTable(const ActiveEdgeTable&) = delete;

  /// The edges lie between two upright sentinels at either infinity.
  State* First() { return left_end_.right; }
  State* End() { return &right_end_; }

  /// A record for an edge that is not yet in the table.
  State& NewState();

  // For jumping to a row: edges are added and dropped in any order, and then sorted by the start of their
  // chords.
  void Append(State& state) { InsertActiveEdge(*right_end_.left, state); }
  void ReleaseEdgeState(State& state);
  void SortActiveEdges();

  /// Counts an edge's area as far as its chord goes.
  void CountChord(State& state) {
    if (state.border != 0) row_.AddEdgeArea(state.counted_to, state.end, state.border);
    state.counted_to = state.end;
  }

  /// Notes where an edge is, to speed up insertions near it.
  void Remember(State& state) {
    if (!landmarks_.empty()) Landmark(state.start.x) = &state;
  }

  /// Puts in the two edges of a peak side by side, where the first one starts.
  void InsertEdgePair(State& first, State& second);

  /// Moves an edge past its neighbours to where its chord starts: the effect of the level edge before it.
  void Slide(State& state);

  /// Moves an edge that has reached a valley next to the one that ends there with it, and returns that one.
  State& MeetPartner(State& state);

  void SwapCrossingEdges(State& left, Fixed16_16 y);

 private:
  void InsertActiveEdge(State& left, State& state);
  void UpdateBorder(State& state, Fixed16_16 y);
  int32_t BorderOf(const State& state) const;
  State*& Landmark(Fixed16_16 x);

  AppContext& ctx_;
  int32_t inside_mask_;  ///< The bits of a winding sum of which one must be set inside the shape.
  FixedRect box_;
  CoverageRow& row_;
  WorkCounter& work_;

  State left_end_;
  State right_end_;
  size_t count_ = 0;

  TransientHeap pool_;
  State* spare_ = nullptr;

  /// For each stretch of the box, an edge that was there lately. Empty while edges are few.
  MemoryBuffer<State*> landmarks_;
};

}  // namespace qv::im
