/*
 * Keeps elements at the front of one heap array, with raw room behind them. Additions construct at
 * the end, after Grow has made room if needed; removals from the middle shift the survivors
 * forward and destroy the tail. To grow, Reserve fills a second vector and swaps with it, so the
 * old storage goes when that vector is destroyed.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <utility>

#include "runtime/construction_guard.h"
#include "runtime/contiguous.h"

namespace qv {

/// A growing array of any movable type, holders included. Growing raises `OutOfMemory` and keeps the
/// elements.
template <class T>
class Vector final : public runtime_detail::Contiguous<T> {
  using Base = runtime_detail::Contiguous<T>;

 public:
  explicit Vector(AppContext& ctx) : ctx_(&ctx) {}
  Vector(AppContext& ctx, std::span<const T> values) : Vector(ctx) { Append(values); }
  Vector(const Vector& other) : Vector(*other.ctx_, other.Span()) {}
  Vector(Vector&& other) noexcept : Base(), ctx_(other.ctx_) { Swap(other); }
  ~Vector() override {
    Clear();
    HeapAllocator::Free(this->data_);
  }

  // The parameter is already a copy or a moved vector, so a failed copy leaves this one untouched,
  // and the old elements go with the parameter.
  Vector& operator=(Vector other) {
    Swap(other);
    return *this;
  }

  template <class... Args>
  T& EmplaceBack(Args&&... args) {
    if (this->size_ < capacity_) [[likely]] {
      return ConstructAtEnd(std::forward<Args>(args)...);
    }
    // The arguments may refer to an element that is about to move.
    T value = Make(std::forward<Args>(args)...);
    Grow(1);
    return ConstructAtEnd(std::move(value));
  }
  T& PushBack(const T& value) { return EmplaceBack(value); }
  T& PushBack(T&& value) { return EmplaceBack(std::move(value)); }

  /// The values are not the vector's own.
  void Append(std::span<const T> values) {
    Grow(values.size());
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::uninitialized_copy(values.begin(), values.end(), this->end());
      this->size_ += values.size();
    } else {
      for (const T& value : values) ConstructAtEnd(value);
    }
  }

  T& Insert(size_t index, T value) {
    PushBack(std::move(value));
    // Inserting x at 1 into a b c gives a b c x, then a x b c.
    std::rotate(this->begin() + index, this->end() - 1, this->end());
    return (*this)[index];
  }

  // The size drops first, so the element no longer counts while its destructor runs. The vector
  // must not be empty.
  void PopBack() { std::destroy_at(this->data_ + --this->size_); }

  void Erase(size_t index, size_t count = 1) {
    // Without this, the move below would move each element onto itself.
    if (count == 0) return;
    std::move(this->begin() + index + count, this->end(), this->begin() + index);
    Truncate(this->size_ - count);
  }

  /// Keeps the order of the others.
  template <class Predicate>
  void EraseIf(Predicate predicate) {
    Truncate(std::remove_if(this->begin(), this->end(), predicate) - this->begin());
  }

  /// Drops the elements from `size` on, last first. The storage stays.
  void Truncate(size_t size) {
    while (this->size_ > size) PopBack();
  }
  void Clear() { Truncate(0); }

  void Resize(size_t size, const T& filler = T()) {
    Truncate(size);
    Reserve(size);
    while (this->size_ < size) ConstructAtEnd(filler);
  }

  void Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    // Owned by a vector of its own, the new storage is freed if a raise cuts the work short.
    Vector larger(*ctx_);
    larger.data_ = HeapAllocator::Allocate<T>(*ctx_, capacity);
    larger.capacity_ = capacity;
    if constexpr (std::is_trivially_copyable_v<T>) {
      larger.size_ = std::uninitialized_copy(this->begin(), this->end(), larger.data_) - larger.data_;
    } else {
      for (T& element : *this) larger.ConstructAtEnd(std::move(element));
    }
    Swap(larger);
  }

  void Swap(Vector& other) {
    std::swap(ctx_, other.ctx_);
    std::swap(this->data_, other.data_);
    std::swap(this->size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  /// The bytes of the array itself, without what its elements hold.
  size_t MemorySize() const { return capacity_ * sizeof(T); }

 private:
  static constexpr size_t kFirstCapacity = 8;

  template <class... Args>
  static T Make(Args&&... args) {
    if constexpr (std::is_constructible_v<T, Args...>) {
      return T(std::forward<Args>(args)...);
    } else {
      return T{std::forward<Args>(args)...};
    }
  }

  template <class... Args>
  T& ConstructAtEnd(Args&&... args) {
    T* element = ConstructAt<T>(this->end(), std::forward<Args>(args)...);
    // Counted only once it is built, so a raise in the constructor leaves no half-built element to
    // destroy.
    ++this->size_;
    return *element;
  }

  void Grow(size_t more) {
    // A full vector of 8 that needs one more gets max(9, 12, 8) = 12; an append of 100 to an empty
    // one gets 100.
    if (more > capacity_ - this->size_) {
      Reserve(std::max({this->size_ + more, capacity_ + capacity_ / 2, kFirstCapacity}));
    }
  }

  AppContext* ctx_;
  size_t capacity_ = 0;
};

}  // namespace qv
