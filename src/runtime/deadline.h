#pragma once

#include <chrono>

#include "runtime/app_context.h"

namespace qv {

/// A moment on the host's clock.
class Deadline {
 public:
  Deadline(AppContext& ctx, std::chrono::milliseconds from_now)
      : ctx_(&ctx), end_(ctx.Traits().Now() + from_now) {}

  bool Expired() const { return ctx_->Traits().Now() > end_; }

 private:
  AppContext* ctx_;
  std::chrono::nanoseconds end_;
};

}  // namespace qv
