#pragma once

#include "data_io/data_block_stream.h"

namespace qv::data_io {

/// A block stream that knows the offset it has reached, and starts over when a raise has made that uncertain.
class StreamCursor {
 public:
  explicit StreamCursor(const StreamRef& source) : source_(source) {}

  /// The offset of the first byte of the next block.
  int64_t Position() const { return position_; }

  /// Restarts the stream unless reading on will lead to `offset`.
  void RewindFor(int64_t offset);

  BlockHandle NextBlock();

  size_t SourceMemorySize() const { return source_->MemorySize(); }

 private:
  /// Stands in for the position while the source works. If that raises, every offset seems to lie behind.
  static constexpr int64_t kLost = INT64_MAX;

  StreamRef source_;
  int64_t position_ = 0;
};

}  // namespace qv::data_io
