// Counted references, and the base of the objects that they keep alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/construction_guard.h"

namespace qv {

/// The base of objects that `SharedRef`s keep alive.
///
/// An object is born with one reference, its creator's, which `New` hands to the first `SharedRef`. So a
/// constructor may lend out `this`, and an object on the stack or in an arena is never freed by its
/// borrowers.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  void AddRef() const { ++references_; }
  void Release() const {
    if (--references_ == 0) Destroy();
  }
  bool IsUnique() const { return references_ == 1; }

 protected:
  RefCounted() = default;

 private:
  void Destroy() const;

  mutable int32_t references_ = 1;
};

namespace runtime_detail {

/// The counting half of `SharedRef`, which need not know what it counts.
class Reference : public Unwindable {
 public:
  ~Reference() override {
    if (counted_) counted_->Release();
  }

 protected:
  explicit Reference(const RefCounted* counted) : counted_(counted) {}

  static const RefCounted* Share(const RefCounted* counted) {
    if (counted) counted->AddRef();
    return counted;
  }

  const RefCounted* counted_;
};

}  // namespace runtime_detail

/// A counted reference, possibly null. `T` may be incomplete wherever the reference is only held or copied.
template <class T>
class SharedRef final : public runtime_detail::Reference {
 public:
  SharedRef() : Reference(nullptr) {}
  SharedRef(std::nullptr_t) : SharedRef() {}

  /// One more reference to a living object.
  explicit SharedRef(T* object) : SharedRef(object, object) {}

  /// A reference to something that lives as long as `owner` does, such as a record in its arena.
  SharedRef(const RefCounted* owner, T* object) : Reference(Share(owner)), object_(object) {}

  SharedRef(const SharedRef& other) : SharedRef(other.counted_, other.object_) {}
  SharedRef(SharedRef&& other) noexcept
      : Reference(std::exchange(other.counted_, nullptr)), object_(std::exchange(other.object_, nullptr)) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  SharedRef(const SharedRef<U>& other) : SharedRef(other.Owner(), other.Get()) {}

  SharedRef& operator=(const SharedRef& other) {
    Replace(Share(other.counted_), other.object_);
    return *this;
  }
  SharedRef& operator=(SharedRef&& other) noexcept {
    Replace(std::exchange(other.counted_, nullptr), std::exchange(other.object_, nullptr));
    return *this;
  }

  /// Takes over the reference that a new object is born with.
  static SharedRef Adopt(T* object) {
    SharedRef ref;
    ref.Replace(object, object);
    return ref;
  }

  void Reset() { Replace(nullptr, nullptr); }

  T* Get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const SharedRef& other) const { return object_ == other.object_; }

  /// The object whose count this holds.
  const RefCounted* Owner() const { return counted_; }

 private:
  // The old object goes last: its destructor may reach this reference again.
  void Replace(const RefCounted* counted, T* object) {
    object_ = object;
    if (const RefCounted* old = std::exchange(counted_, counted)) old->Release();
  }

  T* object_ = nullptr;
};

/// For an object that is known to be a `To`.
template <class To, class From>
SharedRef<To> StaticRefCast(const SharedRef<From>& ref) {
  return SharedRef<To>(ref.Owner(), static_cast<To*>(ref.Get()));
}

}  // namespace qv
