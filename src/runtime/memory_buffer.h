#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>

#include "runtime/contiguous.h"
#include "runtime/heap_allocator.h"

namespace qv {

/// An owned array of plain values, exactly as long as asked for. New elements are not initialised. Whatever
/// allocates raises `OutOfMemory` and leaves the buffer as it was.
template <class T = uint8_t>
class MemoryBuffer final : public runtime_detail::Contiguous<T> {
  static_assert(std::is_trivially_copyable_v<T>);
  using Base = runtime_detail::Contiguous<T>;

 public:
  explicit MemoryBuffer(AppContext& ctx, size_t size = 0) : ctx_(&ctx) {
    if (size == 0) return;
    this->data_ = HeapAllocator::Allocate<T>(ctx, size);
    this->size_ = size;
  }
  MemoryBuffer(AppContext& ctx, size_t size, const T& value) : MemoryBuffer(ctx, size) {
    std::ranges::fill(*this, value);
  }
  MemoryBuffer(AppContext& ctx, std::span<const T> values) : MemoryBuffer(ctx, values.size()) {
    std::ranges::copy(values, this->data_);
  }
  MemoryBuffer(const MemoryBuffer& other) : MemoryBuffer(*other.ctx_, other.Span()) {}
  MemoryBuffer(MemoryBuffer&& other) noexcept : Base(), ctx_(other.ctx_) { Swap(other); }
  ~MemoryBuffer() override { HeapAllocator::Free(this->data_); }

  MemoryBuffer& operator=(MemoryBuffer other) {
    Swap(other);
    return *this;
  }

  /// The contents are lost.
  void Resize(size_t size) {
    if (size != this->size_) *this = MemoryBuffer(*ctx_, size);
  }

  /// Keeps the contents as far as they fit.
  void ResizeCopy(size_t size) {
    if (size == this->size_) return;
    MemoryBuffer resized(*ctx_, size);
    std::copy_n(this->data_, std::min(size, this->size_), resized.data_);
    Swap(resized);
  }

  void Swap(MemoryBuffer& other) {
    std::swap(ctx_, other.ctx_);
    std::swap(this->data_, other.data_);
    std::swap(this->size_, other.size_);
  }

  /// The bytes held on the heap.
  size_t MemorySize() const { return this->size_ * sizeof(T); }

 private:
  AppContext* ctx_;
};

}  // namespace qv
