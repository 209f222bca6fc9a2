#include "runtime/fiber.h"

#include <ucontext.h>

#include <cstdlib>

#include "runtime/sanitizer.h"

namespace qv {
namespace {

/// What the fiber that leaves tells the one that arrives. There is one switch under way at a time.
struct {
  Fiber* from;
  Fiber* launched;
  void (*entry)(void*);
  void* argument;
} handover;

/// Its frame is abandoned without a word to the sanitizer, whose marks there would outlast it.
[[noreturn, gnu::noinline, gnu::no_sanitize_address]] void SwitchStackAndCall(void (*function)(),
                                                                              const void* bottom,
                                                                              size_t size) {
  ucontext_t context;
  getcontext(&context);
  context.uc_stack = {.ss_sp = const_cast<void*>(bottom), .ss_size = size};
  context.uc_link = nullptr;
  makecontext(&context, function, 0);
  setcontext(&context);
  std::abort();
}

/// A jump must leave from another function than the one that set its goal.
[[noreturn, gnu::noinline]] void JumpTo(void** registers) { __builtin_longjmp(registers, 1); }

}  // namespace

void Fiber::Depart(void** sanitizer_state, const Fiber& target) {
  handover.from = this;
  sanitizer::StartSwitch(sanitizer_state, target.stack_bottom_, target.stack_size_);
}

void Fiber::Arrive() {
  // This is also how the bounds of the process's own stack become known.
  sanitizer::FinishSwitch(sanitizer_state_, &handover.from->stack_bottom_, &handover.from->stack_size_);
}

void Fiber::Enter() {
  handover.launched->Arrive();
  handover.entry(handover.argument);
}

void Fiber::Launch(Fiber& target, void (*entry)(void*), void* argument) {
  handover = {this, &target, entry, argument};
  if (__builtin_setjmp(registers_) == 0) {
    Depart(&sanitizer_state_, target);
    SwitchStackAndCall(Enter, target.stack_bottom_, target.stack_size_);
  }
  Arrive();
}

void Fiber::SwitchContext(Fiber& target) {
  if (__builtin_setjmp(registers_) == 0) {
    Depart(&sanitizer_state_, target);
    JumpTo(target.registers_);
  }
  Arrive();
}

void Fiber::ExitTo(Fiber& target) {
  Depart(nullptr, target);
  JumpTo(target.registers_);
}

}  // namespace qv
