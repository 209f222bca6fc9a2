/*
 * Tests how a raised error unwinds. ThrowError destroys the Unwindable objects made since the
 * nearest Try, newest first, and Try then returns the error. Tracers write their names to a log as
 * they end, so the log shows which objects went and in what order.
 */
#include "runtime/errors.h"

#include <gtest/gtest.h>

#include "runtime/optional.h"
#include "runtime/vector.h"
#include "support/test_context.h"

namespace qv {
namespace {

/// Writes its name into a log when it is destroyed.
class Tracer final : public Unwindable {
 public:
  Tracer(std::string& log, char name) : log_(log), name_(name) {}
  ~Tracer() override { log_ += name_; }

 private:
  std::string& log_;
  char name_;
};

struct Composite {
  // Requires the condition after both members exist, so a failure leaves a half-built object with
  // two finished members to destroy.
  Composite(AppContext& ctx, std::string& log, bool fail) : first(log, 'a'), second(log, 'b') {
    Require(ctx, !fail);
  }

  Tracer first;
  Tracer second;
};

class Errors : public ::testing::Test {
 protected:
  test::TestContext ctx_;
  std::string log_;
};

TEST_F(Errors, ARaiseDestroysTheNodesSinceItsFrameNewestFirst) {
  const Tracer older(log_, 'x');
  const auto error = Try(ctx_, [&] {
    const Composite composite(ctx_, log_, false);
    const Finally last([&] { log_ += 'c'; });
    ThrowError(ctx_, {"Elsewhere", 2});
  });
  EXPECT_EQ(error, ErrorRecord("Elsewhere", 2));
  EXPECT_FALSE(error->Is(RuntimeCode::Malformed));
  // The Finally goes first, then the members in reverse. The 'x' is older than the frame and
  // stays.
  EXPECT_EQ(log_, "cba");
}

TEST_F(Errors, AnAbortPassesEveryOrdinaryFrame) {
  const auto error = TryCatchingAbort(ctx_, [&] {
    // This inner Try must not stop the abort, so the line after it never runs.
    Try(ctx_, [&] { ThrowError(ctx_, RuntimeCode::ThreadAborted); });
    log_ += "swallowed";
  });
  EXPECT_EQ(error, RuntimeCode::ThreadAborted);
  EXPECT_EQ(log_, "");
}

TEST_F(Errors, UnwindingStopsAtItsFrameWhenTheNodeBeforeItHasGone) {
  const Tracer oldest(log_, 'x');
  std::optional<Tracer> before_frame(std::in_place, log_, 'y');
  Try(ctx_, [&] {
    // Destroys the object registered just before the frame while the frame is open. Unwinding must
    // still find where to stop and spare 'x'.
    before_frame.reset();
    ThrowError(ctx_, RuntimeCode::Malformed);
  });
  EXPECT_EQ(log_, "y");
}

TEST_F(Errors, AFailedConstructorLosesItsFinishedMembersAndItsMemory) {
  EXPECT_TRUE(Try(ctx_, [&] { New<Composite>(ctx_, log_, true); }));
  EXPECT_EQ(log_, "ba");
  EXPECT_EQ(ctx_.Budget().BytesInUse(), 0u);
}

TEST_F(Errors, WhatWasGivenToAnOuterOwnerSurvivesALaterRaise) {
  {
    Owned<Composite> owned;
    Optional<Composite> optional;
    Vector<Owned<Composite>> vector(ctx_);
    TransientHeap arena(ctx_);
    // The objects are built inside the frame but handed to owners outside it, so the raise must
    // leave them alone.
    Try(ctx_, [&] {
      owned = New<Composite>(ctx_, log_, false);
      optional.Set(ctx_, log_, false);
      for (int i = 0; i < 9; ++i) vector.PushBack(New<Composite>(ctx_, log_, false));
      arena.New<Composite>(ctx_, log_, false);
      ThrowError(ctx_, RuntimeCode::Malformed);
    });
    EXPECT_EQ(log_, "");
  }
  // One in `owned`, one in `optional`, nine in the vector and one in the arena, with two tracers
  // each.
  EXPECT_EQ(log_.size(), 2u * 12);
}

TEST_F(Errors, ConstructionsNestWithoutLimit) {
  struct Link {
    Link(AppContext& ctx, int depth) {
      if (depth > 0) next = New<Link>(ctx, depth - 1);
    }
    Owned<Link> next;
  };
  // Depth 19 down to 0 makes 20 constructions inside one another, with one allocation each, and
  // the sweep counts them.
  EXPECT_EQ(test::SweepAllocations(ctx_, [&] { New<Link>(ctx_, 19); }), 20u);
}

TEST_F(Errors, AnUncaughtErrorEndsTheProgram) {
  // Runs in a child process, as the call ends the program when no frame catches the error.
  EXPECT_EXIT(ThrowError(ctx_, RuntimeCode::Unsupported), ::testing::ExitedWithCode(255),
              "quorvalinth_runtime 5");
}

}  // namespace
}  // namespace qv
