/*
 * Gives read and write access to an array described by one pointer and one count. A derived holder
 * sets both and must keep them in step, since every accessor is worked out from them.
 */
#pragma once

#include <cstddef>
#include <span>

#include "runtime/unwindable.h"

namespace qv::runtime_detail {

/// What the array-like holders have in common: they read as a span, and convert to one.
template <class T>
class Contiguous : public Unwindable {
 public:
  using value_type = T;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }

  // Goes through the span, so a bounds check that the standard library is built with applies here
  // too.
  T& operator[](size_t index) { return Span()[index]; }
  const T& operator[](size_t index) const { return Span()[index]; }
  T& Front() { return Span().front(); }
  const T& Front() const { return Span().front(); }
  T& Back() { return Span().back(); }
  const T& Back() const { return Span().back(); }

  std::span<T> Span() { return {data_, size_}; }
  std::span<const T> Span() const { return {data_, size_}; }

 protected:
  Contiguous() = default;
  // A copied pointer would give two holders the same array.
  Contiguous(const Contiguous&) = delete;

  T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qv::runtime_detail
