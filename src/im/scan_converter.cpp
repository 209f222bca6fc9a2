#include "im/scan_converter.h"

#include <algorithm>

namespace qv::im {
namespace {

// The heap of a row's events, earliest first. At one height vertices come before crossings, whose heights
// were rounded towards the top: so the order of the edges is exact whenever a vertex consults it.
//
// These take the very steps of std::push_heap and std::pop_heap, so that events due together come out in the
// same order as ever; only the choice between two children takes no branch, for the sweep spent much of its
// time mispredicting it.

/// Moves a hole up from `hole` to where `event` belongs, and puts it there.
template <class Event>
void SiftUp(Event* heap, size_t hole, Event event) {
  for (size_t parent; hole > 0 && heap[parent = (hole - 1) / 2].order > event.order; hole = parent) {
    heap[hole] = heap[parent];
  }
  heap[hole] = event;
}

/// Takes the earliest event off the heap, which is not empty.
template <class Event>
Event PopEvent(SmallVector<Event, 16>& heap) {
  const Event earliest = heap.Front();
  const Event last = heap.Back();
  heap.PopBack();
  const size_t size = heap.size();
  if (size == 0) return earliest;

  // The hole left at the top goes down by the earlier child to the bottom, and the last event rises into it
  // from there.
  Event* const events = heap.data();
  size_t hole = 0;
  size_t child = 0;
  while (child < (size - 1) / 2) {
    child = 2 * (child + 1);
    child -= events[child].order > events[child - 1].order;
    events[hole] = events[child];
    hole = child;
  }
  if (size % 2 == 0 && child == (size - 2) / 2) {
    child = 2 * (child + 1);
    events[hole] = events[child - 1];
    hole = child - 1;
  }
  SiftUp(events, hole, last);
  return earliest;
}

IntRect VisiblePixels(const FixedRect& box, const IntRect& clip) {
  const IntRect pixels = IntersectRect(FixedRectToIntRect(box), clip);
  return pixels.IsEmpty() ? IntRect{} : pixels;
}

}  // namespace

ScanConverter::ScanConverter(AppContext& ctx, PathRange path, const IntRect& clip, const Matrix& matrix,
                             FillRule rule, bool bounded)
    : work_(ctx, bounded),
      path_(ctx, path, matrix, clip, work_),
      bounds_(VisiblePixels(path_.Box(), clip)),
      row_(ctx, bounds_.x0, bounds_.x1),
      active_(ctx, rule, path_.Box(), row_, work_),
      peaks_(path_.Events()),
      row_events_(ctx) {}

void ScanConverter::ScanRow(int32_t y) {
  const Fixed16_16 top = Fixed16_16::FromInt(y);
  if (top + 1_fx <= repeats_to_) return;
  if (top != row_bottom_) JumpToRow(top);
  StartRow(top);
  Sweep();
  for (State* state = active_.First(); state != active_.End(); state = state->right)
    active_.CountChord(*state);
  row_.Finish();
}

/// Brings the edges to the top of a row without minding their order on the way.
void ScanConverter::JumpToRow(Fixed16_16 top) {
  const auto descend = [&](State& state) {
    do {
      work_.AddWork(WorkCounter::kEdge);
      if (state.edge.Bottom().y > top) {
        state.start = state.end = {state.edge.XAt(top), top};
        return;
      }
    } while (state.edge.Continue());
    active_.ReleaseEdgeState(state);
  };
  for (State* state = active_.First(); state != active_.End();) descend(*std::exchange(state, state->right));

  for (; !peaks_.empty() && peaks_.front().y <= top; peaks_ = peaks_.subspan(1)) {
    for (ScanEdge::Direction direction : {ScanEdge::Up, ScanEdge::Down}) {
      State& state = active_.NewState();
      state.edge.Start(path_.Points().data(), peaks_.front(), direction);
      active_.Append(state);
      descend(state);
    }
  }
  active_.SortActiveEdges();
}

void ScanConverter::StartRow(Fixed16_16 top) {
  row_bottom_ = top + 1_fx;
  // Between upright edges every row is the same until the next vertex.
  repeats_to_ = peaks_.empty() ? Fixed16_16::Max() : peaks_.front().y;
  for (State* state = active_.First(); state != active_.End(); state = state->right) {
    StartChord(*state, state->end);
    active_.Remember(*state);
    if (state != active_.First()) FindCrossing(*state->left, top);
    const ScanEdge& edge = state->edge;
    repeats_to_ = edge.Top().x == edge.Bottom().x ? std::min(repeats_to_, edge.Bottom().y) : top;
    work_.AddWork(WorkCounter::kEdge);
  }
}

void ScanConverter::Sweep() {
  for (;;) {
    const bool peak_is_due = !peaks_.empty() && peaks_.front().y < row_bottom_;
    if (peak_is_due && (row_events_.empty() || peaks_.front().y <= row_events_.Front().Y())) {
      work_.AddWork(WorkCounter::kEvent);
      StartPair(peaks_.front());
      peaks_ = peaks_.subspan(1);
      continue;
    }
    if (row_events_.empty()) return;

    const RowEvent event = PopEvent(row_events_);
    State& state = *event.state;
    // Crossings, and the events that they overtake, are what edges do to one another.
    if (state.left && event.GetKind() == RowEvent::EdgeEnd && state.edge.Bottom().y == event.Y()) {
      work_.AddWork(WorkCounter::kEvent);
      EndEdge(state);
      continue;
    }
    work_.AddPassing(WorkCounter::kEvent);
    if (state.left && event.GetKind() == RowEvent::Crossing && state.crossing_y == event.Y())
      ApplyCrossing(state, event.Y());
  }
}

inline void ScanConverter::StartChord(State& state, FixedPoint start) {
  state.start = state.counted_to = start;
  state.crossing_y = State::kNever;
  if (state.edge.Bottom().y < row_bottom_) {
    state.end = state.edge.Bottom();
    AddRowEvent({RowEvent::EdgeEnd, state.end.y, state});
  } else {
    state.end = {state.edge.XAt(row_bottom_), row_bottom_};
  }
}

void ScanConverter::StartPair(const EdgeEvent& peak) {
  State* first = &active_.NewState();
  State* second = &active_.NewState();
  first->edge.Start(path_.Points().data(), peak, ScanEdge::Up);
  second->edge.Start(path_.Points().data(), peak, ScanEdge::Down);
  for (State* state : {first, second}) StartChord(*state, state->edge.Top());
  if (std::pair(second->start.x, second->end.x) < std::pair(first->start.x, first->end.x))
    std::swap(first, second);

  active_.InsertEdgePair(*first, *second);
  FindCrossing(*first->left, peak.y);
  Slide(*second);
}

void ScanConverter::EndEdge(State& state) {
  const FixedPoint end = state.end;
  active_.CountChord(state);
  if (state.edge.Continue()) {
    StartChord(state, state.edge.Top());
    return Slide(state);
  }

  State& vacated = *state.left;
  State& partner = active_.MeetPartner(state);
  active_.CountChord(partner);
  State& before_pair = state.right == &partner ? *state.left : *partner.left;
  active_.ReleaseEdgeState(state);
  active_.ReleaseEdgeState(partner);
  FindCrossing(before_pair, end.y);
  if (&vacated != &before_pair && &vacated != &partner) FindCrossing(vacated, end.y);
}

/// Moves an edge with a new chord into place, and looks ahead for all who have a new right neighbour.
void ScanConverter::Slide(State& state) {
  State& vacated = *state.left;
  active_.Slide(state);
  if (&vacated != state.left) FindCrossing(vacated, state.start.y);
  FindCrossing(*state.left, state.start.y);
  FindCrossing(state, state.start.y);
}

void ScanConverter::ApplyCrossing(State& left, Fixed16_16 y) {
  work_.AddPassing(WorkCounter::kCrossing);
  State& right = *left.right;
  active_.SwapCrossingEdges(left, y);
  right.crossing_y = State::kNever;
  FindCrossing(*right.left, y);
  FindCrossing(left, y);
}

/// Two neighbours cross when they are the wrong way round where the shorter chord ends. That depends on
/// nothing but the two chords, so they swap once at most, whatever rounding does to the height of the
/// crossing.
inline void ScanConverter::FindCrossing(State& left, Fixed16_16 y) {
  const State& right = *left.right;
  left.crossing_y = State::kNever;
  if (std::max(left.start.x, left.end.x) <= std::min(right.start.x, right.end.x)) return;

  const auto gap_at = [&](Fixed16_16 at) { return int64_t{right.ChordXAt(at).raw} - left.ChordXAt(at).raw; };
  const Fixed16_16 horizon = std::min(left.end.y, right.end.y);
  const int64_t final_gap = gap_at(horizon);
  if (final_gap >= 0) return;
  const int64_t gap = std::max<int64_t>(gap_at(y), 0);
  left.crossing_y =
      y + Fixed16_16::FromRaw(static_cast<int32_t>((horizon - y).raw * gap / (gap - final_gap)));
  AddRowEvent({RowEvent::Crossing, left.crossing_y, left});
}

void ScanConverter::AddRowEvent(RowEvent event) {
  row_events_.PushBack(event);
  SiftUp(row_events_.data(), row_events_.size() - 1, event);
}

void RenderCoverageBitmap(ScanConverter& converter, std::span<uint8_t> bitmap) {
  const IntRect box = converter.Bounds();
  std::ranges::fill(bitmap, 0);
  for (int32_t y = box.y0; y < box.y1; ++y) {
    converter.ScanRow(y);
    uint8_t* row = &bitmap[static_cast<size_t>(y - box.y0) * box.Width()];
    int32_t from = 0;
    for (const SpanRun& run : converter.Runs().first(converter.Runs().size() - 1)) {
      const int32_t to = run.end - box.x0;
      if (run.kind == SpanKind::Full) std::fill(row + from, row + to, UINT8_MAX);
      if (run.kind == SpanKind::Partial) std::copy_n(converter.CoverageBytes() + from, to - from, row + from);
      from = to;
    }
  }
}

}  // namespace qv::im
