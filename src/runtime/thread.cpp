/*
 * Links threads into circular lists and sets the stack limits they are measured against. The links
 * lie in the threads themselves, so joining a ring first leaves the old one, and a dying thread
 * unlinks itself.
 */
#include "runtime/thread.h"

#include "runtime/app_context.h"

namespace qv {

void ThreadRing::PushBack(ThreadImpl& thread) {
  UnlinkFromRing(thread);
  thread.ring_ = this;
  // In an empty ring the thread becomes its own predecessor, so the general linking below closes a
  // circle of one.
  if (!head_) head_ = thread.previous_ = &thread;
  thread.next_ = head_;
  thread.previous_ = head_->previous_;
  thread.previous_->next_ = head_->previous_ = &thread;
}

void ThreadRing::InsertIntoRing(ThreadImpl& thread) {
  PushBack(thread);
  TurnTo(thread);
}

void ThreadRing::UnlinkFromRing(ThreadImpl& thread) {
  ThreadRing* ring = std::exchange(thread.ring_, nullptr);
  if (!ring) return;
  // A departing head passes its place to its successor; a lone thread leaves the ring empty.
  if (ring->head_ == &thread) ring->head_ = thread.next_ == &thread ? nullptr : thread.next_;
  thread.previous_->next_ = thread.next_;
  thread.next_->previous_ = thread.previous_;
}

ThreadImpl::ThreadImpl(AppContext& ctx)
    : stack_(ctx.Scheduler().Stacks().Alloc(ctx)),
      arena_(ctx),
      stack_limit_(reinterpret_cast<uintptr_t>(stack_.data())),
      chain_(own_chain_),
      may_yield_(true) {}

ThreadImpl::ThreadImpl(AppContext& ctx, OnNativeStack)
    : arena_(ctx),
      stack_limit_(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - FiberStackPool::kStackSize),
      chain_(UnwindChain::native),
      may_yield_(false) {}

ThreadImpl::~ThreadImpl() { ThreadRing::UnlinkFromRing(*this); }

void ThreadImpl::ReturnStack() {
  if (!stack_.empty()) Context().Scheduler().Stacks().Free(stack_);
}

}  // namespace qv
