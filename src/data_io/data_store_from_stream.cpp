#include "data_io/data_store_from_stream.h"

#include "data_io/yield_pacer.h"

namespace qv::data_io {
namespace {

// Parsers jump back and forth, so the blocks passed on the way to an offset are cached too, or each step back
// would decode everything again. The limit keeps one huge stream from flushing all the other caches.
constexpr int64_t kMaxBytesKeptInPassing = 1 << 20;

constexpr int64_t kBeyondAnyEnd = INT64_MAX;

}  // namespace

std::weak_ordering DataStoreFromStream::Range::operator<=>(const Range& other) const {
  if (end <= other.begin) return std::weak_ordering::less;
  return other.end <= begin ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

DataStoreFromStream::DataStoreFromStream(AppContext& ctx, const StreamRef& source)
    : DataStore(ctx), source_(source), source_lock_(ctx, 1), blocks_(ctx) {}

BlockHandle DataStoreFromStream::GetBlock(int64_t offset) {
  if (offset < 0 || offset >= length_.value_or(kBeyondAnyEnd)) return MakeEmptyBlock(Context());
  EntryRef entry = blocks_.Find(Range{offset, offset + 1});
  if (!entry) entry = DecodeUpTo(offset);
  if (!entry) return MakeEmptyBlock(Context());
  return SliceBlock(Context(), entry->block, offset - entry->range.begin);
}

int64_t DataStoreFromStream::Length() {
  if (!length_) DecodeUpTo(kBeyondAnyEnd);
  return *length_;
}

/// The entry that holds `offset`; null when the data ends first.
DataStoreFromStream::EntryRef DataStoreFromStream::DecodeUpTo(int64_t offset) {
  const SemaphoreLock lock(source_lock_);
  // The fiber that had the lock before may have decoded this very block.
  if (offset != kBeyondAnyEnd) {
    if (EntryRef entry = blocks_.Find(Range{offset, offset + 1})) return entry;
  }
  const std::chrono::nanoseconds start_time = Context().Traits().Now();
  const auto elapsed = [&] { return Context().Traits().Now() - start_time; };

  source_.RewindFor(offset);
  const int64_t keep_until = source_.Position() + kMaxBytesKeptInPassing;
  for (YieldPacer pacer;; pacer.Step(Context())) {
    const int64_t start = source_.Position();
    const BlockHandle block = source_.NextBlock();
    if (block->IsEmpty()) {
      length_ = start;
      return nullptr;
    }
    if (offset < source_.Position()) return Keep(block, start, offset, elapsed());
    if (start < keep_until) Keep(block, start, start, elapsed());
  }
}

/// Caches the part of the block around `offset` that no other entry covers. Returns the entry for `offset`.
DataStoreFromStream::EntryRef DataStoreFromStream::Keep(const BlockHandle& block, int64_t start,
                                                        int64_t offset, std::chrono::nanoseconds cost) {
  Range range{start, start + std::ssize(block->Bytes())};
  while (const EntryRef neighbour = blocks_.Find(range)) {
    if (neighbour->range.end <= offset) {
      range.begin = neighbour->range.end;
    } else if (neighbour->range.begin > offset) {
      range.end = neighbour->range.begin;
    } else {
      return neighbour;
    }
  }
  const BlockHandle part = SliceBlock(Context(), block, range.begin - start, range.end - range.begin);
  return blocks_.Insert(range, New<DSFSCacheEntry>(Context(), part, range), cost);
}

}  // namespace qv::data_io
