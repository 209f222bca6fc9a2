#pragma once

#include <algorithm>
#include <type_traits>

#include "runtime/contiguous.h"
#include "runtime/heap_allocator.h"

namespace qv {

/// A vector of plain values that needs no heap until it has more than `kInline` of them: colour components,
/// dash lengths. Growing raises `OutOfMemory` and leaves it as it was.
template <class T, size_t kInline>
class SmallVector final : public runtime_detail::Contiguous<T> {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit SmallVector(AppContext& ctx) : ctx_(&ctx) { this->data_ = slots_; }
  SmallVector(AppContext& ctx, size_t size) : SmallVector(ctx) { Resize(size); }
  SmallVector(AppContext& ctx, std::span<const T> values) : SmallVector(ctx) { Assign(values); }
  SmallVector(const SmallVector& other) : SmallVector(*other.ctx_, other.Span()) {}
  ~SmallVector() override { FreeHeapPart(); }

  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) Assign(other.Span());
    return *this;
  }

  /// The values are not the vector's own.
  void Assign(std::span<const T> values) {
    Fit(values.size());
    std::ranges::copy(values, this->data_);
    this->size_ = values.size();
  }

  /// Keeps the contents as far as they fit; new elements are zero.
  void Resize(size_t size) {
    Fit(size);
    if (size > this->size_) std::fill(this->end(), this->data_ + size, T{});
    this->size_ = size;
  }

  void PushBack(T value) {
    if (this->size_ == capacity_) [[unlikely]] {
      MoveTo(capacity_ + capacity_ / 2 + 1);
    }
    this->data_[this->size_++] = value;
  }
  void PopBack() { --this->size_; }

  /// These keep the storage.
  void Truncate(size_t size) { this->size_ = std::min(this->size_, size); }
  void Clear() { this->size_ = 0; }

  void Reserve(size_t capacity) {
    if (capacity > capacity_) MoveTo(capacity);
  }

  /// The bytes held on the heap.
  size_t MemorySize() const { return capacity_ > kInline ? capacity_ * sizeof(T) : 0; }

 private:
  void Fit(size_t size) {
    if (size > capacity_ || (size <= kInline && capacity_ > kInline)) MoveTo(std::max(size, kInline));
  }

  void MoveTo(size_t capacity) {
    T* storage = capacity > kInline ? HeapAllocator::Allocate<T>(*ctx_, capacity) : slots_;
    this->size_ = std::min(this->size_, capacity);
    std::copy_n(this->data_, this->size_, storage);
    FreeHeapPart();
    this->data_ = storage;
    capacity_ = capacity;
  }

  void FreeHeapPart() {
    if (capacity_ > kInline) HeapAllocator::Free(this->data_);
  }

  AppContext* ctx_;
  size_t capacity_ = kInline;
  /// Not cleared: every element is written before it is read, and to clear them all would cost more than
  /// many short vectors' whole use.
  union {
    T slots_[kInline];
  };
};

}  // namespace qv
