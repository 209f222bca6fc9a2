#pragma once

#include "color/built_in_profiles.h"
#include "runtime/app_context.h"

namespace headless {

/// The library's context for a program without a window: the viewer's memory limits, a monitor's colours, and
/// a clock that stands still. Nobody watches, so a page is shown only when it is complete, and every run
/// takes the same steps.
class HeadlessApp final : private CTessikAppBase {
 public:
  HeadlessApp() { ctx_.Budget().SetLimits(qv::kViewerLimits); }

  qv::AppContext& Context() { return ctx_; }

 private:
  std::chrono::nanoseconds Now() override { return {}; }
  std::span<const uint8_t> DisplayProfile() override { return qv::color::DesktopDisplayProfile(); }

  qv::AppContext ctx_{*this};
};

}  // namespace headless
