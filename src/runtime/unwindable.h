// The clean-up chain that a raise unwinds, and its nodes, the base of every holder.
#pragma once

namespace qv {

class TryFrame;
class Unwindable;

/// What one cooperative thread needs to raise an error: its clean-up nodes, newest first, and its try frames.
struct UnwindChain {
  Unwindable* newest_node = nullptr;
  TryFrame* innermost_frame = nullptr;

  /// The chain of the process's own stack, and that of the stack in use. The scheduler switches the second
  /// along with the stack pointer, so that a holder finds its chain without being told a context.
  static UnwindChain native;
  static inline UnwindChain* current = &native;
};

inline UnwindChain UnwindChain::native;

/// A clean-up node: the base of the holders, which are the only library objects that own anything.
///
/// A raise leaves by `longjmp` and so runs no destructor by itself. Instead, a node links itself into its
/// thread's chain when it is constructed, and the raise destroys the nodes that are newer than the catching
/// frame, newest first: the very order in which C++ would have destroyed them.
///
/// An ordinary class is not a node. It has holders for members, and a raise takes it apart member by member,
/// whether or not its constructor had finished. Hence the rules for writing a new holder:
/// - It has no member that is a node, or that member would be destroyed twice.
/// - Its members are ready for the destructor before its constructor does anything that can raise.
/// - Its destructor does not raise.
///
/// A node stays on the chain only while a stack frame owns it; see `ConstructionGuard` for everything else.
class Unwindable {
 public:
  virtual ~Unwindable() { Unlink(); }

 protected:
  Unwindable() { Register(); }
  Unwindable(const Unwindable&) { Register(); }

  /// A node's place on a chain belongs to the object, not to its value.
  Unwindable& operator=(const Unwindable&) { return *this; }

  /// Destroys the running thread's nodes that are newer than this one.
  void DestroyNewerNodes() {
    for (Unwindable* node; (node = UnwindChain::current->newest_node) != this;) {
      node->Unlink();
      node->~Unwindable();
    }
  }

  /// Takes the running thread's nodes that are newer than this one off the chain, alive.
  void RestoreChain() {
    for (Unwindable* node; (node = UnwindChain::current->newest_node) != this;) node->Unlink();
  }

 private:
  void Register() {
    link_to_this_ = &UnwindChain::current->newest_node;
    older_ = *link_to_this_;
    if (older_) older_->link_to_this_ = &older_;
    *link_to_this_ = this;
  }

  void Unlink() {
    if (!link_to_this_) return;
    *link_to_this_ = older_;
    if (older_) older_->link_to_this_ = link_to_this_;
    link_to_this_ = nullptr;
  }

  Unwindable* older_;
  Unwindable** link_to_this_;
};

}  // namespace qv
