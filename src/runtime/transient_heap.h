#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "runtime/arithmetic.h"
#include "runtime/construction_guard.h"
#include "runtime/sanitizer.h"

namespace qv {

/// An arena: allocation bumps a cursor, and everything goes at once, either with the arena or with the
/// `Frame` that was innermost when it was allocated. Whatever allocates raises `OutOfMemory`.
///
///     TransientHeap::Frame frame(ctx.Arena());
///     std::span<uint8_t> row = ctx.Arena().NewArray<uint8_t>(width);
class TransientHeap final : public Unwindable {
  struct Block;
  struct Adopted;

  /// Where the arena stands. Each list is newest first.
  struct State {
    std::byte* cursor = nullptr;
    size_t bytes_left = 0;
    Block* chunks = nullptr;
    Block* big_blocks = nullptr;
    Adopted* adopted = nullptr;
  };

 public:
  static constexpr size_t kAlignment = 8;

  /// Releases what is allocated while it lives. Frames of one arena nest strictly.
  class Frame final : public Unwindable {
   public:
    explicit Frame(TransientHeap& heap) : heap_(heap), mark_(heap.state_) {}
    Frame(const Frame&) = delete;
    ~Frame() override { heap_.ReleaseTo(mark_); }

   private:
    TransientHeap& heap_;
    State mark_;
  };

  /// A request that does not fit the current chunk starts a new one, or, from `big_block_threshold` bytes on,
  /// gets a block of its own. An arena that is never used allocates nothing.
  explicit TransientHeap(AppContext& ctx, size_t chunk_size = 4096, size_t big_block_threshold = 1024)
      : ctx_(ctx), chunk_size_(chunk_size), big_block_threshold_(big_block_threshold) {}
  TransientHeap(const TransientHeap&) = delete;
  ~TransientHeap() override { Clear(); }

  /// Uninitialised memory.
  void* Alloc(size_t size) {
    // Chunks hold a multiple of the alignment, so what fits also fits when rounded.
    if (size > state_.bytes_left) [[unlikely]] {
      return AllocFromNewBlock(size);
    }
    void* memory = state_.cursor;
    state_.cursor += Aligned(size);
    state_.bytes_left -= Aligned(size);
    sanitizer::Unpoison(memory, size);
    return memory;
  }

  /// Builds an object, which is destroyed when its memory is released, newest first.
  template <class T, class... Args>
  T* New(Args&&... args) {
    static_assert(alignof(T) <= kAlignment);
    if constexpr (std::is_trivially_destructible_v<T>) {
      return ConstructAt<T>(Alloc(sizeof(T)), std::forward<Args>(args)...);
    } else {
      auto* record = static_cast<Adopted*>(Alloc(sizeof(Adopted) + sizeof(T)));
      T* object = ConstructAt<T>(record + 1, std::forward<Args>(args)...);
      state_.adopted =
          ::new (record) Adopted{state_.adopted, [](void* p) { std::destroy_at(static_cast<T*>(p)); }};
      return object;
    }
  }

  /// Uninitialised room for plain values.
  template <class T>
  std::span<T> NewArray(size_t count) {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlignment);
    return {static_cast<T*>(Alloc(CheckedMul(ctx_, count, sizeof(T), RuntimeCode::OutOfMemory))), count};
  }

  template <class T>
  std::span<T> NewArray(size_t count, const T& value) {
    const std::span<T> array = NewArray<T>(count);
    std::uninitialized_fill(array.begin(), array.end(), value);
    return array;
  }

  template <class T>
  std::span<T> Copy(std::span<const T> values) {
    const std::span<T> array = NewArray<T>(values.size());
    std::uninitialized_copy(values.begin(), values.end(), array.begin());
    return array;
  }

  /// Releases everything, the spare chunks too. No frame may be open.
  void Clear();

  /// The bytes held on the heap.
  size_t MemorySize() const { return memory_size_; }
  AppContext& Context() const { return ctx_; }

 private:
  /// Stands just before an object that has a destructor to run.
  struct Adopted {
    Adopted* older;
    void (*destroy)(void*);
  };

  static constexpr size_t Aligned(size_t size) { return (size + kAlignment - 1) & ~(kAlignment - 1); }

  void ReleaseTo(const State& mark) {
    if (state_.adopted != mark.adopted || state_.chunks != mark.chunks ||
        state_.big_blocks != mark.big_blocks) {
      ReleaseObjectsAndBlocks(mark);
    }
    state_.cursor = mark.cursor;
    state_.bytes_left = mark.bytes_left;
    sanitizer::Poison(state_.cursor, state_.bytes_left);
  }

  void* AllocFromNewBlock(size_t size);
  void ReleaseObjectsAndBlocks(const State& mark);
  Block* NewBlock(size_t size);
  void FreeFirst(Block*& list);

  State state_;
  AppContext& ctx_;
  size_t chunk_size_;
  size_t big_block_threshold_;
  Block* spare_chunks_ = nullptr;
  size_t spare_count_ = 0;
  size_t memory_size_ = 0;
};

}  // namespace qv
