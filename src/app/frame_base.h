// Runs the library's fibers from a window's timer, a slice at a time.
#pragma once

#include <chrono>

#include "app/resources.h"
#include "platform/ui/window.h"
#include "runtime/app_context.h"

namespace qv::app {

/// How long the fibers may keep the window waiting: in general, and in the middle of a gesture.
inline constexpr std::chrono::milliseconds kFullSlice{200};
inline constexpr std::chrono::milliseconds kShortSlice{50};

/// Runs the library from a window's timer: a slice for the fibers, a millisecond for the window's messages,
/// and so on. The timer rests while nothing is ready, so an idle viewer uses no processor.
class CTessikFrameBase {
 public:
  /// Sets the timer going. Any fiber may call it.
  void WakeScheduler();

 protected:
  CTessikFrameBase(AppContext& ctx, ui::CWnd& window) : m_ctx(ctx), m_window(window) {}
  ~CTessikFrameBase() = default;

  /// For the window to call on its timer.
  void RunSchedulerSlice();

  /// Empties the library's caches and gives the memory back to the system.
  void CompactMemory();

 private:
  AppContext& m_ctx;
  ui::CWnd& m_window;
  bool m_timerRuns = false;
};

}  // namespace qv::app
