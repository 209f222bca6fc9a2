#pragma once

#include <cstddef>
#include <span>

namespace qv {

/// A stack and the registers that were left on it. Only the first entry costs a system call, and a switch
/// costs no call into the C library: the compiler's own jump keeps just the frame, the stack and the place to
/// go on from, and reloads the rest from the frame on arrival.
class Fiber {
 public:
  /// Without a stack it stands for the process's own.
  explicit Fiber(std::span<std::byte> stack = {}) : stack_bottom_(stack.data()), stack_size_(stack.size()) {}

  /// Leaves this fiber, which is running, for a new one that calls `entry(argument)` and never returns.
  void Launch(Fiber& target, void (*entry)(void*), void* argument);

  /// Leaves this fiber, which is running. Returns when another one switches back.
  void SwitchContext(Fiber& target);

  /// Leaves this fiber for good.
  [[noreturn]] void ExitTo(Fiber& target);

 private:
  static void Enter();
  void Depart(void** sanitizer_state, const Fiber& target);
  void Arrive();

  void* registers_[5];  ///< As the compiler's `__builtin_setjmp` fills them.
  const void* stack_bottom_;
  size_t stack_size_;
  void* sanitizer_state_ = nullptr;
};

}  // namespace qv
