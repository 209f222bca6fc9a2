#pragma once

#include "runtime/app_context.h"

namespace qv::im {

/// Lets other threads run each time that a long piece of geometry has done a slice of its work.
class WorkCounter {
 public:
  /// What the steps cost, against a slice of a million.
  static constexpr uint32_t kPathElement = 500;
  static constexpr uint32_t kEvent = 200;
  static constexpr uint32_t kEdge = 100;
  static constexpr uint32_t kEdgePassed = 10;

  explicit WorkCounter(AppContext& ctx) : ctx_(ctx) {}

  /// Raises `ThreadAborted`.
  void AddWork(uint32_t units) {
    units_ += units;
    if (units_ > kSlice) [[unlikely]] {
      units_ = 0;
      YieldIfAllowed(ctx_);
    }
  }

 private:
  static constexpr uint32_t kSlice = 1'000'000;

  AppContext& ctx_;
  uint32_t units_ = 0;
};

}  // namespace qv::im
