#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/heap_allocator.h"
#include "runtime/unwindable.h"

namespace qv {

/// Brackets the construction of an object that no stack frame will own.
///
/// While the constructor runs, the members that it has finished are on the thread's chain like any others, so
/// a raise takes them apart and then reaches the guard, which frees the memory. Once the constructor has
/// returned, `Pop` takes them off the chain: from then on only the object's owner destroys them.
class ConstructionGuard final : public Unwindable {
 public:
  /// `block` is heap memory to free on failure, if there is any.
  explicit ConstructionGuard(void* block = nullptr) : block_(block) {}
  ConstructionGuard(const ConstructionGuard&) = delete;
  ~ConstructionGuard() override {
    if (block_) HeapAllocator::Free(block_);
  }

  void Pop() {
    RestoreChain();
    block_ = nullptr;
  }

 private:
  void* block_;
};

namespace runtime_detail {

template <class T, class... Args>
T* PlaceAt(void* memory, Args&&... args) {
  if constexpr (std::is_constructible_v<T, Args...>) {
    return ::new (memory) T(std::forward<Args>(args)...);
  } else {
    return ::new (memory) T{std::forward<Args>(args)...};
  }
}

}  // namespace runtime_detail

/// Builds an object in memory that somebody else owns: a container's slot, an arena.
template <class T, class... Args>
T* ConstructAt(void* memory, Args&&... args) {
  if constexpr (std::is_trivially_destructible_v<T>) {
    return runtime_detail::PlaceAt<T>(memory, std::forward<Args>(args)...);
  } else {
    ConstructionGuard guard;
    T* object = runtime_detail::PlaceAt<T>(memory, std::forward<Args>(args)...);
    guard.Pop();
    return object;
  }
}

/// Builds an object on the budgeted heap, for `DestroyAndFree`. This is for the holders; others call `New`.
template <class T, class... Args>
T* ConstructOnHeap(AppContext& ctx, Args&&... args) {
  void* block = HeapAllocator::Allocate<T>(ctx);
  ConstructionGuard guard(block);
  T* object = runtime_detail::PlaceAt<T>(block, std::forward<Args>(args)...);
  guard.Pop();
  return object;
}

/// Ends an object from `ConstructOnHeap`, also through a base with a virtual destructor. Null is ignored.
template <class T>
void DestroyAndFree(T* object) {
  if (!object) return;
  const void* block = object;
  if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(object);
  std::destroy_at(object);
  HeapAllocator::Free(const_cast<void*>(block));
}

/// Keeps a library object inside a host object that plain C++ made and will destroy, where no raise may
/// touch it.
template <class T>
class Unchained {
 public:
  template <class... Args>
  Unchained(Args&&... args) {
    ConstructAt<T>(&value_, std::forward<Args>(args)...);
  }
  Unchained(const Unchained&) = delete;
  Unchained& operator=(const Unchained&) = delete;
  ~Unchained() { std::destroy_at(&value_); }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace qv
