#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "runtime/construction_guard.h"

namespace qv {
namespace runtime_detail {

/// The owning half of `Owned`, which need not know what it owns.
class Ownership : public Unwindable {
 public:
  ~Ownership() override { claim_.End(); }

 protected:
  struct Claim {
    void End() const {
      if (block) destroy(block);
    }

    void* block = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  explicit Ownership(Claim claim) : claim_(claim) {}

  Claim claim_;
};

}  // namespace runtime_detail

/// The only owner of a heap object, or null. It remembers the object's real type, so `T` may be incomplete or
/// a base without a virtual destructor.
template <class T>
class Owned final : public runtime_detail::Ownership {
 public:
  Owned() : Ownership({}) {}
  Owned(std::nullptr_t) : Owned() {}

  Owned(Owned&& other) noexcept
      : Ownership(std::exchange(other.claim_, {})), object_(std::exchange(other.object_, nullptr)) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Owned(Owned<U>&& other)
      : Ownership(std::exchange(other.claim_, {})), object_(std::exchange(other.object_, nullptr)) {}

  Owned& operator=(Owned&& other) noexcept {
    Replace(std::exchange(other.claim_, {}), std::exchange(other.object_, nullptr));
    return *this;
  }

  /// Takes over an object from `ConstructOnHeap`.
  static Owned Adopt(T* object) {
    Owned owned;
    owned.Replace({object, [](void* block) { DestroyAndFree(static_cast<T*>(block)); }}, object);
    return owned;
  }

  void Reset() { Replace({}, nullptr); }

  T* Get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  template <class>
  friend class Owned;

  // The old object goes last: its destructor may reach this owner again.
  void Replace(Claim claim, T* object) {
    object_ = object;
    std::exchange(claim_, claim).End();
  }

  T* object_ = nullptr;
};

}  // namespace qv
