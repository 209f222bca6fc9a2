#pragma once

#include <cstdint>
#include <span>

#include "im/active_edge_table.h"
#include "im/coverage_row.h"
#include "im/scan_path.h"

namespace qv::im {

/// Turns a path into the exact area that it covers of each pixel, a row at a time.
///
/// A line sweeps down each row and stops at every event: where a pair of edges starts, where an edge ends,
/// and where two neighbours cross. Between events the order of the edges is fixed, and with it which of them
/// bound the shape under the fill rule; so the area is right also where a path overlaps itself. Nothing is
/// sampled. The one approximation is that a curve counts as its chord within a row.
///
/// A pixel's coverage does not depend on the clip or on which rows were asked for. Long work yields; the
/// constructor and `ScanRow` raise `OutOfMemory` and `ThreadAborted`.
class ScanConverter {
 public:
  /// The path is read here and not kept. Contours that it leaves open are closed. With `bounded` it raises
  /// `LimitExceeded` where edges that pass and cross one another cost several times what the size of the
  /// path explains, as many contours stacked on one another or a scribble can; `AccumulateCoverage` draws
  /// those in time linear in their edges.
  ScanConverter(AppContext& ctx, PathRange path, const IntRect& clip, const Matrix& matrix, FillRule rule,
                bool bounded = false);

  /// The pixels of the clip that the shape can touch; all zeros when there are none.
  const IntRect& Bounds() const { return bounds_; }

  /// Computes a row of `Bounds` below the last one.
  void ScanRow(int32_t y);

  /// The runs of that row, and its bytes from column `Bounds().x0` on; see `CoverageRow`.
  std::span<const SpanRun> Runs() const { return row_.Runs(); }
  uint8_t* CoverageBytes() { return row_.Bytes(); }

 private:
  using State = ActiveEdgeState;

  /// Something due in the current row. It may have been overtaken since, which its edge's record will show.
  struct RowEvent {
    enum Kind : uint32_t { EdgeEnd, Crossing };

    RowEvent(Kind kind, Fixed16_16 y, State& state) : order(int64_t{y.raw} << 32 | kind), state(&state) {}
    RowEvent() = default;

    Kind GetKind() const { return static_cast<Kind>(order); }
    Fixed16_16 Y() const { return Fixed16_16::FromRaw(static_cast<int32_t>(order >> 32)); }

    int64_t order;
    State* state;
  };

  void JumpToRow(Fixed16_16 top);
  void StartRow(Fixed16_16 top);
  void Sweep();
  void StartChord(State& state, FixedPoint start);
  void StartPair(const EdgeEvent& peak);
  void EndEdge(State& state);
  void ApplyCrossing(State& left, Fixed16_16 y);
  void Slide(State& state);
  void FindCrossing(State& left, Fixed16_16 y);
  void AddRowEvent(RowEvent event);

  WorkCounter work_;
  ScanPath path_;
  IntRect bounds_;
  CoverageRow row_;
  ActiveEdgeTable active_;

  std::span<const EdgeEvent> peaks_;      ///< Those still to come.
  SmallVector<RowEvent, 16> row_events_;  ///< A heap, earliest first.
  Fixed16_16 row_bottom_ = Fixed16_16::FromRaw(INT32_MAX);
  Fixed16_16 repeats_to_ =
      Fixed16_16::FromRaw(INT32_MIN);  ///< Rows that end by here equal the last one computed.
};

/// Writes the coverage of all of `converter.Bounds()`: a byte for each pixel, row after row without gaps.
void RenderCoverageBitmap(ScanConverter& converter, std::span<uint8_t> bitmap);

}  // namespace qv::im
