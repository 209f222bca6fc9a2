#pragma once

#include <compare>
#include <optional>

#include "data_io/data_store.h"
#include "data_io/stream_cursor.h"
#include "runtime/cache_set.h"
#include "runtime/semaphore.h"

namespace qv::data_io {

/// Random access to data that exists only as a stream, such as a compressed font.
///
/// It decodes forward on demand and caches the blocks. Going back to one that is not cached decodes from the
/// beginning again, as does the request after an error. Fibers may share the store.
class DataStoreFromStream final : public DataStore {
 public:
  /// The source stands at its beginning, and nobody else reads it.
  DataStoreFromStream(AppContext& ctx, const StreamRef& source);

  BlockHandle GetBlock(int64_t offset) override;

  /// Decodes to the end the first time.
  int64_t Length() override;

  size_t MemorySize() const override { return sizeof(*this) + source_.SourceMemorySize(); }

 private:
  /// The offsets [begin, end). Ranges that overlap compare equal; cached ones never do.
  struct Range {
    std::weak_ordering operator<=>(const Range& other) const;

    int64_t begin;
    int64_t end;
  };

  struct DSFSCacheEntry final : CacheValue {
    DSFSCacheEntry(const BlockHandle& block, Range range) : block(block), range(range) {}
    size_t MemorySize() const override { return sizeof(*this) + block->MemorySize(); }

    BlockHandle block;
    Range range;
  };

  using EntryRef = SharedRef<DSFSCacheEntry>;

  EntryRef DecodeUpTo(int64_t offset);
  EntryRef Keep(const BlockHandle& block, int64_t start, int64_t offset, std::chrono::nanoseconds cost);

  StreamCursor source_;
  Semaphore source_lock_;  ///< The source may yield in the middle of a block.
  CacheSet<Range, DSFSCacheEntry> blocks_;
  std::optional<int64_t> length_;
};

}  // namespace qv::data_io
