/*
 * Runs fibers from the main thread and checks the order in which they take turns, wait, abort and
 * share stacks. A started fiber does nothing until the main thread yields, waits or pumps, so a
 * test can line up several and then let them go. Bodies append characters to trace_, and Trace
 * pumps until idle and hands the text back, so one string comparison checks a whole schedule.
 * Resetting a ThreadHandle aborts its fiber.
 */
#include "runtime/scheduler.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/main_thread_task.h"
#include "runtime/semaphore.h"
#include "runtime/stack_guard.h"
#include "runtime/thread_pool.h"
#include "support/test_context.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

class Task final : public MainThreadTaskHelper {
 public:
  Task(AppContext& ctx, FunctionRef<void()> body) : MainThreadTaskHelper(ctx), body_(body) {}

 private:
  // The body is held by reference, so each caller names its lambda outside the fiber, where it
  // outlives PostAndWait.
  void Run() override { body_(); }

  FunctionRef<void()> body_;
};

class IdleThread final : public ThreadImpl {
 public:
  explicit IdleThread(AppContext& ctx) : ThreadImpl(ctx) {}

 private:
  void Run() override {}
};

class Scheduler : public ::testing::Test {
 protected:
  /// A fiber that writes its name when `wait` returns, and a "!" before that if it was aborted instead.
  ThreadHandle Waiter(char name, std::function<void()> wait) {
    // Copies `wait` and `name` into the fiber, which first runs after this function has returned.
    // What `wait` itself captures by reference must still outlive the fiber.
    return test::StartFiber(ctx_, [=, this] {
      if (TryCatchingAbort(ctx_, wait) == RuntimeCode::ThreadAborted) trace_ += '!';
      trace_ += name;
    });
  }

  /// What happens until all is quiet.
  std::string Trace() {
    test::PumpUntilIdle(ctx_);
    return std::exchange(trace_, {});
  }

  /// Recurses through frames of about 4 KB, `step` making each call.
  void Descend(int levels, FunctionRef<void(FunctionRef<void()>)> step,
               FunctionRef<void()> at_bottom = [] {}) {
    // The volatile array, written again after the nested call, keeps each frame at its full size
    // and stops the recursion from becoming a tail call.
    volatile char ballast[4096];
    CheckStack(ctx_);
    ballast[0] = 0;
    if (levels > 0) {
      step([&] { Descend(levels - 1, step, at_bottom); });
    } else {
      at_bottom();
    }
    ballast[1] = ballast[0];
  }

  test::TestContext ctx_;
  std::string trace_;
};

TEST_F(Scheduler, RunsWholeRoundsInStartOrderUntilTheBudgetHasPassed) {
  const auto spin = [&](char name) {
    return test::StartFiber(ctx_, [=, this] {
      // The loop has no end of its own. Each turn costs 10 ms of the host's clock, so a round of
      // three fibers costs 30 ms.
      for (;; ctx_.Scheduler().Yield()) trace_ += name, ctx_.Host().now += 10ms;
    });
  };
  const ThreadHandle fibers[] = {spin('a'), spin('b'), spin('c')};
  EXPECT_EQ(trace_, "");
  ctx_.Scheduler().Pump(0ms);
  EXPECT_EQ(trace_, "abc");
  // One round ends at 30 ms, within the budget, and the next at 60 ms, past it: two more rounds,
  // both whole.
  ctx_.Scheduler().Pump(50ms);
  EXPECT_EQ(trace_, "abcabcabc");
}

TEST_F(Scheduler, WakesTheLastWaiterFirst) {
  Event one(ctx_, Event::Mode::AutoReset);
  Event all(ctx_, Event::Mode::ManualReset);
  const ThreadHandle fibers[] = {Waiter('a', [&] { one.Wait(); }), Waiter('b', [&] { one.Wait(); }),
                                 Waiter('x', [&] { all.Wait(); }), Waiter('y', [&] { all.Wait(); })};
  EXPECT_EQ(Trace(), "");
  // The auto-reset event lets only b through and is clear again, so a goes on waiting. The
  // manual-reset one releases y and then x, and stays set.
  one.Set();
  all.Set();
  EXPECT_EQ(Trace(), "byx");
  EXPECT_FALSE(one.IsSet());
  EXPECT_TRUE(all.IsSet());
}

TEST_F(Scheduler, AnAbortUnwindsEveryKindOfWait) {
  Event event(ctx_, Event::Mode::AutoReset);
  Semaphore semaphore(ctx_, 0);
  const auto note_run = [&] { trace_ += "ran"; };
  const std::function<void()> waits[] = {
      [&] { ctx_.Scheduler().Yield(); },
      [&] { event.Wait(); },
      [&] { SemaphoreLock lock(semaphore); },
      [&] { New<Task>(ctx_, note_run)->PostAndWait(); },
      [&] { RunOnFreshStack(ctx_, [&] { event.Wait(); }); },
  };
  for (const auto& wait : waits) {
    ThreadHandle fiber = Waiter('a', wait);
    // Gives the fiber its first turn, so that the abort finds it inside the wait. Without this the
    // fiber would never run and the trace would be empty.
    ctx_.Scheduler().Yield();
    fiber.Reset();
    EXPECT_EQ(Trace(), "!a") << "wait " << &wait - waits;
  }
  // The aborted waiter must have left the queue, or it would take this unit and TryAcquire would
  // fail.
  semaphore.Release();
  EXPECT_TRUE(semaphore.TryAcquire());

  Waiter('a', note_run).Reset();
  EXPECT_EQ(Trace(), "") << "a fiber aborted before its first turn never runs";
}

TEST_F(Scheduler, AWaiterAbortedAfterItsWakeUpPassesTheUnitOn) {
  Semaphore semaphore(ctx_, 0);
  ThreadHandle fibers[] = {Waiter('a', [&] { semaphore.Acquire(); }),
                           Waiter('b', [&] { semaphore.Acquire(); })};
  Trace();
  // The unit goes to b, the last to wait. Its abort comes before it has had a turn, so it must
  // hand the unit on to a, and nothing is left to acquire.
  semaphore.Release();
  fibers[1].Reset();
  EXPECT_EQ(Trace(), "!ba");
  EXPECT_FALSE(semaphore.TryAcquire());
}

TEST_F(Scheduler, TheMainThreadWaitsOnlyWhileSomeoneCanEndTheWait) {
  Event event(ctx_, Event::Mode::AutoReset);
  const ThreadHandle setter = Waiter('a', [&] { event.Set(); });
  EXPECT_FALSE(Try(ctx_, [&] { event.Wait(); }));
  // The setter has finished and the first wait used up the event, so this wait could never end and
  // must raise an error instead.
  EXPECT_EQ(Try(ctx_, [&] { event.Wait(); }), RuntimeCode::OperationFailed);
}

TEST_F(Scheduler, RunsTasksNewestFirstAndGivesAPosterItsTasksError) {
  const auto good = [&] { trace_ += ctx_.Scheduler().OnMainThread() ? '1' : '?'; };
  const auto bad = [&] { trace_ += '2', ThrowError(ctx_, RuntimeCode::Unsupported); };
  std::optional<ErrorRecord> error;
  // Task 2 is the newer and runs first, so b also wakes first. b catches the error inside its own
  // wait and therefore writes no "!".
  const ThreadHandle fibers[] = {Waiter('a', [&] { New<Task>(ctx_, good)->PostAndWait(); }), Waiter('b', [&] {
                                   error = Try(ctx_, [&] { New<Task>(ctx_, bad)->PostAndWait(); });
                                 })};
  EXPECT_EQ(Trace(), "21ba");
  EXPECT_EQ(error, RuntimeCode::Unsupported);
}

TEST_F(Scheduler, ATaskMayAbortItsOwnPoster) {
  ThreadHandle poster;
  const auto abort_poster = [&] { poster.Reset(); };
  // The task reads `poster` by reference. The assignment is done by then, because the task cannot
  // run before Trace pumps.
  poster = Waiter('a', [&] { New<Task>(ctx_, abort_poster)->PostAndWait(); });
  EXPECT_EQ(Trace(), "!a");
}

TEST_F(Scheduler, TheSeventeenthFiberWaitsForAFreeStack) {
  Vector<ThreadHandle> fibers(ctx_);
  // A fiber takes its stack when it starts, not at its first turn: nothing here yields, yet the
  // seventeenth start fails.
  const auto start = [&] { fibers.PushBack(StartThread<IdleThread>(ctx_)); };
  for (int i = 0; i < 16; ++i) start();
  EXPECT_EQ(Try(ctx_, start), RuntimeCode::OutOfMemory);
  fibers.PopBack();
  EXPECT_FALSE(Try(ctx_, start));
}

TEST_F(Scheduler, DeepRecursionMovesToOneFreshStackAtMostAndThenEndsInAnError) {
  const auto in_place = [&] { Descend(500, [](FunctionRef<void()> call) { call(); }); };
  int free_stacks = 0;
  const auto count_free_stacks = [&] {
    Vector<ThreadHandle> fibers(ctx_);
    // Starts fibers until one fails for want of a stack, so the vector's size is the number that
    // were free.
    while (!Try(ctx_, [&] { fibers.PushBack(StartThread<IdleThread>(ctx_)); })) {}
    free_stacks = static_cast<int>(fibers.size());
  };
  const auto moving = [&](int levels) {
    Descend(levels, [&](FunctionRef<void()> call) { RunWithEnoughStack(ctx_, call); }, count_free_stacks);
  };
  EXPECT_EQ(Try(ctx_, in_place), RuntimeCode::StackExhausted);
  EXPECT_EQ(test::RunOnFiber(ctx_, in_place), RuntimeCode::StackExhausted);
  // 800 KB of frames take more of one stack than its reserve leaves.
  EXPECT_EQ(test::RunOnFiber(ctx_, [&] { moving(200); }), std::nullopt);
  // The fiber itself holds one stack and the move holds a second. More moves would leave fewer
  // free.
  EXPECT_EQ(free_stacks, static_cast<int>(FiberStackPool::kStackCount) - 2);
  EXPECT_EQ(test::RunOnFiber(ctx_, [&] { moving(50'000); }), RuntimeCode::StackExhausted);
}

TEST_F(Scheduler, APoolSharesItsWorkAndLetsSurplusWorkersLeave) {
  struct Jobs final : ThreadPool::Work {
    explicit Jobs(AppContext& ctx) : ctx(ctx) {}
    bool HasNext() override { return left > 0; }
    void RunNext() override {
      if (left == 0) return;
      --left;
      workers.insert(&ctx.CurrentThread());
      ctx.Scheduler().Yield();
      // Read after the yield, when other workers may have taken jobs, so the one that raises is
      // whichever resumes while 3 are left. The pool must still finish the rest.
      if (left == 3) ThrowError(ctx, RuntimeCode::Malformed);
    }

    AppContext& ctx;
    int left = 7;
    std::set<ThreadImpl*> workers;
  } jobs(ctx_);
  ThreadPool pool(ctx_, jobs);
  pool.SetSize(3);
  Trace();
  EXPECT_EQ(jobs.left, 0);
  EXPECT_EQ(jobs.workers.size(), 3u);

  EXPECT_TRUE(pool.Prune());
  EXPECT_EQ(pool.size(), 0u) << "workers leave when the work is done";

  jobs.left = 100;
  pool.SetSize(3);
  pool.SetSize(1);
  // A worker yields in each job, so ten rounds leave most of the 100 jobs undone. The two surplus
  // workers thus leave because of the new size, not for lack of work.
  for (int round = 0; round < 10; ++round) ctx_.Scheduler().Yield();
  EXPECT_TRUE(pool.Prune());
  EXPECT_EQ(pool.size(), 1u);
}

}  // namespace
}  // namespace qv
