#pragma once

#include "data_io/data_block_stream.h"

namespace qv::data_io {

/// Passes on the blocks of another stream as long as they add up to no more than a limit, and raises
/// `LimitExceeded` at the block that takes them past it. What a few hundred bytes inflate to is not bounded
/// by anything else.
///
/// The bytes passed are counted into a figure that the owner keeps, which outlives the stream; `Reset`
/// takes back what this stream counted, since they will be read again.
class BoundedStream final : public DataBlockStream {
 public:
  BoundedStream(const StreamRef& source, int64_t limit, int64_t& passed)
      : DataBlockStream(source->Context()), source_(source), limit_(limit), passed_(passed) {}

  BlockHandle NextBlock() override;
  void Reset() override;
  bool AtEnd() override { return source_->AtEnd(); }
  size_t MemorySize() const override { return sizeof(*this) + source_->MemorySize(); }

 private:
  StreamRef source_;
  int64_t limit_;
  int64_t& passed_;
  int64_t own_ = 0;  ///< What this stream has added to `passed_`.
};

}  // namespace qv::data_io
