/*
 * Reads a list of streams as one by moving `current_` along it, with `data_` open for at most the
 * stream being read.
 */
#include "pdf/store/union_data_block_stream.h"

#include "pdf/store/stream_data.h"

namespace qv::pdf::store {

data_io::BlockHandle UnionDataBlockStream::NextBlock() {
  while (current_ < streams_.size()) {
    if (!data_) data_ = data_io::OpenStreamData(streams_[current_]);
    data_io::BlockHandle block = data_->NextBlock();
    // An empty block means the end of the data, so one from a stream in the middle must not reach
    // the caller.
    if (!block->IsEmpty()) return block;

    data_.Reset();
    // The space keeps the last token of one stream from merging with the first of the next; none
    // follows the last stream.
    if (++current_ < streams_.size() && separator_ == Separator::Space) {
      return New<data_io::RawDataBlock>(Context(), AsBytes(" "));
    }
  }
  return data_io::MakeEmptyBlock(Context());
}

void UnionDataBlockStream::Reset() {
  current_ = 0;
  data_.Reset();
}

bool UnionDataBlockStream::AtEnd() {
  // The last stream has to be open before it can report its end; until then the answer is false.
  return current_ == streams_.size() || (current_ + 1 == streams_.size() && data_ && data_->AtEnd());
}

size_t UnionDataBlockStream::MemorySize() const {
  return sizeof(*this) + streams_.MemorySize() + (data_ ? data_->MemorySize() : 0);
}

}  // namespace qv::pdf::store
