#pragma once

#include <algorithm>

#include "data_io/data_block_stream.h"
#include "data_io/yield_pacer.h"

namespace qv::data_io {

/// A filter's place in its source, of which it holds one block at a time.
///
/// Filters fetch a block only when they cannot go on without it: the data of an inline image has no length,
/// and whatever is fetched is lost to the content that follows.
class FilterInput {
 public:
  /// What `NextByte` returns at the end of the source.
  static constexpr int kEnd = -1;

  explicit FilterInput(const StreamRef& source) : source_(source) {}

  /// The unread rest of the held block.
  ByteSpan Available() const { return {cursor_, limit_}; }

  /// Makes at least one byte available; false at the end of the source. May yield.
  bool Fill() { return cursor_ != limit_ || NextSourceBlock(); }

  /// Consumes `count` of the available bytes.
  void Advance(size_t count) { cursor_ += count; }

  /// Consumes as many of the available bytes as `count` allows.
  ByteSpan TakeUpTo(size_t count) {
    const ByteSpan bytes = Available().first(std::min(count, Available().size()));
    Advance(bytes.size());
    return bytes;
  }

  int NextByte() { return Fill() ? *cursor_++ : kEnd; }

  /// Fills `buffer`, across blocks. The count is short only at the end of the source.
  size_t CopyTo(std::span<uint8_t> buffer);

  bool AtEnd() { return cursor_ == limit_ && (exhausted_ || source_->AtEnd()); }

  /// Restarts the source.
  void Reset();

  const StreamRef& Source() const { return source_; }

  /// The memory held by the source and the block.
  size_t SourceMemorySize() const { return source_->MemorySize() + (block_ ? block_->MemorySize() : 0); }

 private:
  bool NextSourceBlock();

  const uint8_t* cursor_ = nullptr;
  const uint8_t* limit_ = nullptr;
  StreamRef source_;
  BlockHandle block_;
  bool exhausted_ = false;
  YieldPacer pacer_;
};

}  // namespace qv::data_io
