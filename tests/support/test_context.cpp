/*
 * Supplies readable test output, a host that can refuse memory, and helpers that run code on
 * fibers. RunOnFiber starts a body through StartFiber, pumps the scheduler and hands back the
 * caught error. SweepAllocations repeats that with the host armed to fail one allocation later
 * each time, and compares SettledBytes with the level before.
 */
#include "support/test_context.h"

#include <gtest/gtest.h>

namespace qv {

void PrintTo(const ErrorRecord& error, std::ostream* out) { *out << error.domain << ' ' << error.code; }

void PrintTo(Fixed16_16 value, std::ostream* out) { *out << value.ToDouble() << " (" << value.raw << ')'; }

void PrintTo(const FixedPoint& point, std::ostream* out) {
  *out << '(' << point.x.ToDouble() << ", " << point.y.ToDouble() << ')';
}

void PrintTo(const FixedRect& rect, std::ostream* out) {
  PrintTo(FixedPoint{rect.x0, rect.y0}, out);
  PrintTo(FixedPoint{rect.x1, rect.y1}, out);
}

void PrintTo(const IntRect& rect, std::ostream* out) {
  *out << '(' << rect.x0 << ", " << rect.y0 << ")(" << rect.x1 << ", " << rect.y1 << ')';
}

void PrintTo(const Matrix& m, std::ostream* out) {
  for (FixedPoint row : {FixedPoint{m.a, m.b}, FixedPoint{m.c, m.d}, FixedPoint{m.e, m.f}}) PrintTo(row, out);
}

namespace test {
namespace {

class FunctionThread final : public ThreadImpl {
 public:
  // Moves the function out of the caller's variable, which must not be used afterwards.
  FunctionThread(AppContext& ctx, std::function<void()>& body) : ThreadImpl(ctx), body_(std::move(body)) {}

 private:
  void Run() override { body_(); }

  std::function<void()> body_;
};

}  // namespace

void* TestHost::AllocateMemory(size_t size) {
  // Zero means that no failure is armed. After FailAllocation(2) the first request takes the count
  // to 1 and passes, and the second takes it to 0 and has its size recorded.
  if (requests_until_failure_ != 0 && --requests_until_failure_ == 0) refused_size_ = size;
  return size == refused_size_ ? nullptr : CTessikAppBase::AllocateMemory(size);
}

// TestHost comes first among the bases, so it is already constructed when AppContext receives it.
TestContext::TestContext() : AppContext(static_cast<TestHost&>(*this)) { Budget().SetLimits(kViewerLimits); }

TestContext::~TestContext() { EXPECT_EQ(SettledBytes(), 0u) << "the test left memory in use"; }

size_t TestContext::SettledBytes() {
  PurgeCaches();
  return Budget().BytesInUse() - Scheduler().Main().Arena().MemorySize();
}

ThreadHandle StartFiber(AppContext& ctx, std::function<void()> body) {
  return StartThread<FunctionThread>(ctx, body);
}

void PumpUntilIdle(AppContext& ctx) {
  while (ctx.Scheduler().HasWork()) ctx.Scheduler().Pump(std::chrono::milliseconds(200));
}

std::optional<ErrorRecord> RunOnFiber(AppContext& ctx, const std::function<void()>& body) {
  std::optional<ErrorRecord> error;
  // The lambda refers to this function's locals, so the fiber has to finish before they go.
  const ThreadHandle fiber = StartFiber(ctx, [&] { error = Try(ctx, body); });
  while (fiber.IsRunning() && ctx.Scheduler().HasWork()) ctx.Scheduler().Pump(std::chrono::milliseconds(0));
  // The loop also ends when nothing is ready to run, which leaves a blocked fiber unfinished.
  EXPECT_FALSE(fiber.IsRunning()) << "the fiber waits for something that cannot happen";
  return error;
}

size_t SweepAllocations(TestContext& ctx, const std::function<void()>& body) {
  const size_t baseline = ctx.SettledBytes();
  for (size_t n = 1;; ++n) {
    const std::optional<ErrorRecord> error = RunOnFiber(ctx, [&] {
      // Armed inside the fiber, so that the allocations that start it are not counted.
      ctx.Host().FailAllocation(n);
      body();
    });
    // Must be read before the next line, which clears the record as well as the countdown.
    const bool failed = ctx.Host().AllocationFailed();
    ctx.Host().FailAllocation(0);
    if (error) {
      EXPECT_TRUE(failed) << "an error without a failed allocation";
      EXPECT_EQ(*error, ErrorRecord(RuntimeCode::OutOfMemory)) << "when allocation " << n << " fails";
    }
    EXPECT_EQ(ctx.SettledBytes(), baseline) << "when allocation " << n << " fails";
    // A body with three allocations fails in runs 1 to 3, passes untouched in run 4, and yields 3.
    if (!failed || ::testing::Test::HasFailure()) return n - 1;
  }
}

}  // namespace test
}  // namespace qv
