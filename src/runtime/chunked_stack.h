#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>

#include "runtime/transient_heap.h"

namespace qv {

/// A sequence that grows and shrinks at its end, in a chain of equal chunks. Elements never move.
///
/// The end always rests on a slot that exists. So a cursor stays valid while elements are pushed, and one
/// that was taken at `end()` comes to name the next element pushed: a reader can follow a writer.
template <class T>
class ChunkedStack final : public Unwindable {
  struct Chunk {
    T* Begin() { return reinterpret_cast<T*>(this + 1); }

    Chunk* previous;
    Chunk* next;
    T* end;
    ptrdiff_t first_index;
  };

  template <class Element>
  class BasicCursor {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;

    BasicCursor() = default;
    operator BasicCursor<const T>() const { return {slot_, chunk_}; }

    Element& operator*() const { return *slot_; }
    Element* operator->() const { return slot_; }

    BasicCursor& operator++() {
      if (++slot_ == chunk_->end) [[unlikely]] {
        chunk_ = chunk_->next;
        slot_ = chunk_->Begin();
      }
      return *this;
    }
    BasicCursor& operator--() {
      if (slot_ == chunk_->Begin()) [[unlikely]] {
        chunk_ = chunk_->previous;
        slot_ = chunk_->end;
      }
      --slot_;
      return *this;
    }
    BasicCursor operator++(int) { return std::exchange(*this, ++BasicCursor(*this)); }
    BasicCursor operator--(int) { return std::exchange(*this, --BasicCursor(*this)); }

    /// Takes a step for each chunk that it crosses.
    BasicCursor& operator+=(ptrdiff_t count) {
      const ptrdiff_t index = Index() + count;
      while (index < chunk_->first_index) chunk_ = chunk_->previous;
      while (chunk_->next && index >= chunk_->next->first_index) chunk_ = chunk_->next;
      slot_ = chunk_->Begin() + (index - chunk_->first_index);
      return *this;
    }
    BasicCursor operator+(ptrdiff_t count) const { return BasicCursor(*this) += count; }
    BasicCursor operator-(ptrdiff_t count) const { return *this + -count; }

    /// The number of elements before this one in its stack.
    ptrdiff_t Index() const { return chunk_ ? chunk_->first_index + (slot_ - chunk_->Begin()) : 0; }

    friend ptrdiff_t operator-(const BasicCursor& a, const BasicCursor& b) { return a.Index() - b.Index(); }
    friend bool operator==(const BasicCursor& a, const BasicCursor& b) { return a.slot_ == b.slot_; }
    friend auto operator<=>(const BasicCursor& a, const BasicCursor& b) { return a.Index() <=> b.Index(); }

   private:
    friend class ChunkedStack;
    template <class>
    friend class BasicCursor;
    BasicCursor(T* slot, Chunk* chunk) : slot_(slot), chunk_(chunk) {}

    T* slot_ = nullptr;
    Chunk* chunk_ = nullptr;
  };

 public:
  using Cursor = BasicCursor<T>;
  using ConstCursor = BasicCursor<const T>;

  /// A stretch of a stack, borrowed.
  struct Range {
    ConstCursor begin() const { return first; }
    ConstCursor end() const { return last; }
    bool empty() const { return first == last; }
    size_t size() const { return last - first; }

    ConstCursor first;
    ConstCursor last;
  };

  /// Allocates the first chunk.
  ChunkedStack(AppContext& ctx, size_t chunk_capacity) : ctx_(&ctx), capacity_(chunk_capacity) { Start(); }

  /// Takes its chunks from an arena. It must not grow inside a frame of that arena that ends before it does.
  ChunkedStack(TransientHeap& arena, size_t chunk_capacity)
      : ctx_(&arena.Context()), arena_(&arena), capacity_(chunk_capacity) {
    Start();
  }

  /// Leaves the other fit only to be destroyed or assigned to.
  ChunkedStack(ChunkedStack&& other) noexcept { Swap(other); }
  ChunkedStack& operator=(ChunkedStack&& other) noexcept {
    Swap(other);
    return *this;
  }

  ~ChunkedStack() override {
    Clear();
    while (!arena_ && first_) HeapAllocator::Free(std::exchange(first_, first_->next));
  }

  template <class... Args>
  T& Emplace(Args&&... args) {
    if (top_.slot_ + 1 == top_.chunk_->end && !top_.chunk_->next) [[unlikely]] {
      top_.chunk_->next = NewChunkNode(top_.chunk_);
    }
    T* element = ConstructAt<T>(top_.slot_, std::forward<Args>(args)...);
    ++top_;
    return *element;
  }
  T& Push(const T& value) { return Emplace(value); }
  T& Push(T&& value) { return Emplace(std::move(value)); }

  /// Raises `Malformed` when the stack is empty. Chunks stay, for the next pushes.
  void Pop() {
    Require(*ctx_, !empty());
    std::destroy_at((--top_).slot_);
  }

  /// Drops the elements from the cursor on.
  void Truncate(ConstCursor new_end) {
    if constexpr (std::is_trivially_destructible_v<T>) {
      top_ = {new_end.slot_, new_end.chunk_};
    } else {
      while (top_.slot_ != new_end.slot_) std::destroy_at((--top_).slot_);
    }
  }
  void Clear() { Truncate(begin()); }

  /// These raise `Malformed` when there is no such element.
  T& Back() { return *Last(); }
  const T& Back() const { return *Last(); }
  T& At(size_t index) { return *Find(index); }
  const T& At(size_t index) const { return *Find(index); }

  Cursor begin() { return First(); }
  ConstCursor begin() const { return First(); }
  Cursor end() { return top_; }
  ConstCursor end() const { return top_; }
  bool empty() const { return top_ == First(); }
  size_t size() const { return top_.Index(); }
  Range All() const { return {begin(), end()}; }

  void Swap(ChunkedStack& other) {
    std::swap(ctx_, other.ctx_);
    std::swap(arena_, other.arena_);
    std::swap(capacity_, other.capacity_);
    std::swap(chunk_count_, other.chunk_count_);
    std::swap(first_, other.first_);
    std::swap(top_, other.top_);
  }

  /// The bytes of all its chunks, wherever they came from.
  size_t MemorySize() const { return chunk_count_ * ChunkBytes(); }

 private:
  size_t ChunkBytes() const { return sizeof(Chunk) + capacity_ * sizeof(T); }

  Chunk* NewChunkNode(Chunk* previous) {
    static_assert(alignof(T) <= alignof(Chunk));
    void* memory =
        arena_ ? arena_->Alloc(ChunkBytes()) : HeapAllocator::Allocate<std::byte>(*ctx_, ChunkBytes());
    auto* chunk =
        ::new (memory) Chunk{previous, nullptr, nullptr, static_cast<ptrdiff_t>(chunk_count_++ * capacity_)};
    chunk->end = chunk->Begin() + capacity_;
    return chunk;
  }

  void Start() {
    first_ = NewChunkNode(nullptr);
    top_ = First();
  }

  Cursor First() const { return first_ ? Cursor(first_->Begin(), first_) : Cursor(); }

  Cursor Last() const {
    Require(*ctx_, !empty());
    return --Cursor(top_);
  }

  Cursor Find(size_t index) const {
    Require(*ctx_, index < size());
    return index < size() / 2 ? First() + index : top_ - (size() - index);
  }

  AppContext* ctx_ = nullptr;
  TransientHeap* arena_ = nullptr;
  size_t capacity_ = 0;
  size_t chunk_count_ = 0;
  Chunk* first_ = nullptr;
  Cursor top_;
};

}  // namespace qv
