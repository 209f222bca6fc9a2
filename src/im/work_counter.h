#pragma once

#include <algorithm>
#include <utility>

#include "runtime/app_context.h"

namespace qv::im {

/// Lets other threads run each time that a long piece of geometry has done a slice of its work.
///
/// Most of the work follows from the size of a shape: its elements, and its edges in each row. What edges do
/// to one another, passing and crossing, can grow with the square of their number instead. A bounded counter
/// gives up when that has cost many times the rest.
class WorkCounter {
 public:
  /// What the steps cost, against a slice of a million.
  static constexpr uint32_t kPathElement = 500;
  static constexpr uint32_t kEvent = 200;
  static constexpr uint32_t kEdge = 100;
  static constexpr uint32_t kEdgePassed = 10;
  static constexpr uint32_t kCrossing = 1000;

  /// A bounded counter raises `LimitExceeded` at the end of a slice once the passing of edges has cost more
  /// than the rest, and more than a slice: the edges' own work is about what another way of drawing them
  /// costs. Overlapping strokes, as many faces have, pass one another a fraction of that.
  explicit WorkCounter(AppContext& ctx, bool bounded = false) : ctx_(ctx), bounded_(bounded) {}

  /// Raises `ThreadAborted`, and `LimitExceeded` when bounded.
  void AddWork(uint32_t units) {
    units_ += units;
    if (units_ > kSlice) [[unlikely]] {
      EndSlice();
    }
  }

  /// Work of edges passing or crossing one another.
  void AddPassing(uint32_t units) {
    passing_ += units;
    AddWork(units);
  }

 private:
  static constexpr uint32_t kSlice = 1'000'000;
  static constexpr uint64_t kPassingAllowance = kSlice;

  void EndSlice() {
    total_ += std::exchange(units_, 0);
    const uint64_t rest = total_ - std::min(total_, passing_);
    if (bounded_ && passing_ > rest + kPassingAllowance) {
      ThrowError(ctx_, RuntimeCode::LimitExceeded);
    }
    YieldIfAllowed(ctx_);
  }

  AppContext& ctx_;
  bool bounded_;
  uint32_t units_ = 0;
  uint64_t total_ = 0;  ///< Of the slices that have ended.
  uint64_t passing_ = 0;
};

}  // namespace qv::im
