/*
 * Gives the arena its blocks and takes them back. New blocks go to the front of their list, so a
 * release pops blocks from the front until it reaches the one that was first when the mark was
 * taken. Released chunks are kept as spares up to a limit, while big blocks go straight back to
 * the heap.
 */
#include "runtime/transient_heap.h"

namespace qv {
namespace {

/// Enough that a frame opened in a loop does not go back to the heap each time.
constexpr size_t kMostSpareChunks = 2;

}  // namespace

struct TransientHeap::Block {
  std::byte* Data() { return reinterpret_cast<std::byte*>(this + 1); }

  /// Moves the first block of one list to the front of another.
  static void MoveFirst(Block*& from, Block*& to) {
    Block* block = std::exchange(from, from->older);
    block->older = std::exchange(to, block);
  }

  Block* older;
  size_t size;
};

TransientHeap::Block* TransientHeap::NewBlock(size_t size) {
  const size_t total = CheckedAdd(ctx_, size, sizeof(Block), RuntimeCode::OutOfMemory);
  auto* block = ::new (HeapAllocator::Allocate<std::byte>(ctx_, total)) Block{nullptr, size};
  memory_size_ += total;
  return block;
}

void TransientHeap::FreeFirst(Block*& list) {
  Block* block = std::exchange(list, list->older);
  memory_size_ -= sizeof(Block) + block->size;
  sanitizer::Unpoison(block->Data(), block->size);
  HeapAllocator::Free(block);
}

void* TransientHeap::AllocFromNewBlock(size_t size) {
  // A request larger than a chunk needs its own block even below the threshold, or the Alloc at
  // the end would keep coming back here.
  if (size >= big_block_threshold_ || size > chunk_size_) {
    Block* block = NewBlock(size);
    Block::MoveFirst(block, state_.big_blocks);
    return state_.big_blocks->Data();
  }
  if (spare_chunks_) {
    Block::MoveFirst(spare_chunks_, state_.chunks);
    --spare_count_;
  } else {
    Block* chunk = NewBlock(Aligned(chunk_size_));
    sanitizer::Poison(chunk->Data(), chunk->size);
    Block::MoveFirst(chunk, state_.chunks);
  }
  state_.cursor = state_.chunks->Data();
  state_.bytes_left = state_.chunks->size;
  return Alloc(size);
}

void TransientHeap::ReleaseObjectsAndBlocks(const State& mark) {
  // Destructors run first, while the blocks that hold the objects and their records still exist.
  while (state_.adopted != mark.adopted) {
    Adopted* record = std::exchange(state_.adopted, state_.adopted->older);
    record->destroy(record + 1);
  }
  while (state_.chunks != mark.chunks) {
    if (spare_count_ == kMostSpareChunks) {
      FreeFirst(state_.chunks);
    } else {
      sanitizer::Poison(state_.chunks->Data(), state_.chunks->size);
      Block::MoveFirst(state_.chunks, spare_chunks_);
      ++spare_count_;
    }
  }
  while (state_.big_blocks != mark.big_blocks) FreeFirst(state_.big_blocks);
}

void TransientHeap::Clear() {
  // This can turn chunks into spares, so the spares are freed after it.
  ReleaseTo({});
  for (; spare_chunks_; --spare_count_) FreeFirst(spare_chunks_);
}

}  // namespace qv
