#include "app/frame_base.h"

#include <utility>

#include "platform/system/process.h"

namespace qv::app {
namespace {

constexpr Id kSchedulerTimer = 1;
constexpr std::chrono::milliseconds kPauseBetweenSlices{1};

}  // namespace

void CTessikFrameBase::WakeScheduler() {
  if (!std::exchange(m_timerRuns, true)) m_window.SetTimer(kSchedulerTimer, kPauseBetweenSlices);
}

void CTessikFrameBase::RunSchedulerSlice() {
  m_ctx.Scheduler().Pump(kFullSlice);
  m_window.KillTimer(kSchedulerTimer);
  m_timerRuns = false;
  if (m_ctx.Scheduler().HasWork()) WakeScheduler();
}

void CTessikFrameBase::CompactMemory() {
  // An entry that goes can be the last holder of another, so one purge is not enough.
  for (size_t cached = m_ctx.PurgeCaches(), before = 0; cached != before;) {
    before = std::exchange(cached, m_ctx.PurgeCaches());
  }
  platform::HeapCompact();
}

}  // namespace qv::app
