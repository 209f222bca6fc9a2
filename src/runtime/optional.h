#pragma once

#include <memory>
#include <optional>

#include "runtime/construction_guard.h"

namespace qv {

/// A value that may be absent, for types that are or contain holders. (`std::optional` would leave a value
/// that arrives later on the chain of whichever frame put it there. It serves for all other types.)
template <class T>
class Optional final : public Unwindable {
 public:
  Optional() {}
  Optional(std::nullopt_t) {}
  Optional(const T& value) { Set(value); }
  Optional(T&& value) { Set(std::move(value)); }
  Optional(const Optional& other) : Unwindable() {
    if (other) Set(*other);
  }
  Optional(Optional&& other) {
    if (other) Set(std::move(*other));
  }
  ~Optional() override { Reset(); }

  /// By value, since the source may be owned by the value that it replaces.
  Optional& operator=(Optional other) {
    Reset();
    if (other) Set(std::move(*other));
    return *this;
  }

  /// Ends the present value, if any, and builds a new one from the arguments.
  template <class... Args>
  T& Set(Args&&... args) {
    Reset();
    ConstructAt<T>(&value_, std::forward<Args>(args)...);
    present_ = true;
    return value_;
  }

  void Reset() {
    if (std::exchange(present_, false)) std::destroy_at(&value_);
  }

  explicit operator bool() const { return present_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  bool present_ = false;
  union {
    T value_;
  };
};

}  // namespace qv
