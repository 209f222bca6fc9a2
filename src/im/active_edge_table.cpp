/*
 * Keeps the edges under the sweep line in a doubly linked list between two sentinels, and hands
 * area to the coverage row when an edge's part as a border changes. Edges enter in pairs at a
 * peak, change places by swaps of neighbours and are brought together at a valley, so the sums of
 * the edges around them stay right untouched. For a jump to another row the list is filled in any
 * order instead, and must be sorted before its sums mean anything.
 */
#include "im/active_edge_table.h"

#include "runtime/search.h"

namespace qv::im {
namespace {

/// Small enough for the allocator's quickest path, since most shapes need one chunk and no more.
constexpr size_t kStatesPerChunk = 4;
constexpr size_t kFewEdges = 24;
constexpr size_t kLandmarks = 1024;

void MakeSentinel(ActiveEdgeState& state, int32_t x) {
  state.start = {Fixed16_16::FromRaw(x), Fixed16_16::Min()};
  state.end = {Fixed16_16::FromRaw(x), Fixed16_16::Max()};
  state.winding = 0;
}

}  // namespace

ActiveEdgeTable::ActiveEdgeTable(AppContext& ctx, FillRule rule, const FixedRect& box, CoverageRow& row,
                                 WorkCounter& work)
    : ctx_(ctx),
      inside_mask_(rule == FillRule::EvenOdd ? 1 : ~0),
      box_(box),
      row_(row),
      work_(work),
      pool_(ctx, kStatesPerChunk * sizeof(State), SIZE_MAX),
      landmarks_(ctx) {
  MakeSentinel(left_end_, INT32_MIN);
  MakeSentinel(right_end_, INT32_MAX);
  // The outer links point back to the sentinels themselves, so `MeetPartner` can rest at one end
  // while it searches on along the other side.
  left_end_.left = right_end_.left = &left_end_;
  left_end_.right = right_end_.right = &right_end_;
}

// Spare records are chained through `right`. The caller still has to set the chord, the edge and
// `counted_to`, from which a border's area is measured.
ActiveEdgeState& ActiveEdgeTable::NewState() {
  State& state = spare_ ? *std::exchange(spare_, spare_->right) : *::new (pool_.Alloc(sizeof(State))) State;
  state.crossing_y = State::kNever;
  state.border = 0;
  return state;
}

void ActiveEdgeTable::InsertActiveEdge(State& left, State& state) {
  state.left = &left;
  state.right = std::exchange(left.right, &state);
  state.right->left = &state;
  ++count_;
}

void ActiveEdgeTable::ReleaseEdgeState(State& state) {
  state.left->right = state.right;
  state.right->left = state.left;
  // A landmark may still point here; the null tells `InsertEdgePair` not to start from it.
  state.left = nullptr;
  state.right = std::exchange(spare_, &state);
  --count_;
}

// Under the non-zero rule, sums of 0 on the left and 1 here give 1, 1 and 2 give 0, and 1 and 0
// give -1. The left neighbour's sum must be up to date.
int32_t ActiveEdgeTable::BorderOf(const State& state) const {
  return ((state.winding & inside_mask_) != 0) - ((state.left->winding & inside_mask_) != 0);
}

void ActiveEdgeTable::SortActiveEdges() {
  SmallVector<State*, kFewEdges> states(ctx_);
  for (State* state = First(); state != End(); state = state->right) states.PushBack(state);
  QuickSort(states, [](const State* state) { return std::pair(state->start.x, state->edge.Id()); });

  left_end_.right = &right_end_;
  right_end_.left = &left_end_;
  count_ = 0;
  // Each sum builds on the one to its left, so this must run in sorted order. Borders are set
  // directly, without counting area for the rows jumped over.
  for (State* state : states) {
    Append(*state);
    state->winding = state->left->winding + state->edge.Winding();
    state->border = BorderOf(*state);
  }
}

ActiveEdgeState*& ActiveEdgeTable::Landmark(Fixed16_16 x) {
  const int64_t offset = int64_t{std::clamp(x, box_.x0, box_.x1).raw} - box_.x0.raw;
  // The 1 added to the width keeps the right edge of the box in the last slot, 1023, and avoids a
  // division by zero when the box has no width.
  return landmarks_[offset * kLandmarks / (int64_t{box_.x1.raw} - box_.x0.raw + 1)];
}

void ActiveEdgeTable::InsertEdgePair(State& first, State& second) {
  const auto [x, y] = first.start;
  if (landmarks_.empty() && count_ > kFewEdges) landmarks_ = MemoryBuffer<State*>(ctx_, kLandmarks, nullptr);
  State* left = landmarks_.empty() ? nullptr : Landmark(x);
  if (!left || !left->left) left = &left_end_;

  // Wherever the search began, it ends after the last edge that is not to the right.
  uint32_t passed = 0;
  for (; left->ChordRightOf(y, x); ++passed) left = left->left;
  for (; left->right != End() && !left->right->ChordRightOf(y, x); ++passed) left = left->right;

  // Sums further right are not touched, so the directions of the two must cancel: after a sum of
  // 1, edges of +1 and -1 get 2 and 1.
  for (State* state : {&first, &second}) {
    InsertActiveEdge(*left, *state);
    state->winding = left->winding + state->edge.Winding();
    state->border = BorderOf(*state);
    left = state;
  }
  Remember(first);
  work_.AddPassing(passed * WorkCounter::kEdgePassed);
}

void ActiveEdgeTable::Slide(State& state) {
  const auto [x, y] = state.start;
  while (state.right->ChordLeftOf(y, x)) SwapCrossingEdges(state, y);
  while (state.left->ChordRightOf(y, x)) SwapCrossingEdges(*state.left, y);
}

// Searches both ways in step for the edge with the same id, then swaps past those between. The
// partner must be in the table, as nothing else ends the search.
ActiveEdgeState& ActiveEdgeTable::MeetPartner(State& state) {
  const auto is_partner = [&](const State* other) {
    return other != &left_end_ && other != &right_end_ && other->edge.Id() == state.edge.Id();
  };
  // The two may end at one point among others, so their positions do not tell on which side to look.
  for (State *left = state.left, *right = state.right;; left = left->left, right = right->right) {
    work_.AddPassing(2 * WorkCounter::kEdgePassed);
    if (is_partner(right)) {
      while (state.right != right) SwapCrossingEdges(state, state.end.y);
      return *right;
    }
    if (is_partner(left)) {
      while (state.left != left) SwapCrossingEdges(*state.left, state.end.y);
      return *left;
    }
  }
}

void ActiveEdgeTable::SwapCrossingEdges(State& left, Fixed16_16 y) {
  State& right = *left.right;
  left.left->right = &right;
  right.right->left = &left;
  right.left = std::exchange(left.left, &right);
  left.right = std::exchange(right.right, &left);

  // The links have changed already, so `right.left` is the edge left of both. With 0 there and
  // directions +1 and -1, the sums 1 and 0 become -1 and 0. The second is the same total as
  // before, so nothing further right changes.
  left.winding = std::exchange(right.winding, right.left->winding + right.edge.Winding());
  UpdateBorder(right, y);
  UpdateBorder(left, y);
  work_.AddPassing(WorkCounter::kEdgePassed);
}

inline void ActiveEdgeTable::UpdateBorder(State& state, Fixed16_16 y) {
  const int32_t border = BorderOf(state);
  if (border == state.border) return;
  const FixedPoint here = {state.ChordXAt(y), y};
  // The stretch that ends here is counted with the old sign, so this comes before `border` is
  // replaced.
  if (state.border != 0) row_.AddEdgeArea(state.counted_to, here, state.border);
  state.border = border;
  state.counted_to = here;
}

}  // namespace qv::im
