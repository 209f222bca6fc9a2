#include <benchmark/benchmark.h>

#include "runtime/thread_handle.h"

namespace qv {
namespace {

class Spinner final : public ThreadImpl {
 public:
  explicit Spinner(AppContext& ctx) : ThreadImpl(ctx) {}

 private:
  void Run() override {
    for (;;) Context().Scheduler().Yield();
  }
};

/// Each yield is two switches: to the fiber and back.
void FiberSwitch(benchmark::State& state) {
  CTessikAppBase host;
  AppContext ctx(host);
  const ThreadHandle spinner = StartThread<Spinner>(ctx);
  while (state.KeepRunningBatch(2)) ctx.Scheduler().Yield();
}
BENCHMARK(FiberSwitch);

}  // namespace
}  // namespace qv
