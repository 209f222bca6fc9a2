/*
 * Steps through a store by the length of each block, so an empty one leaves the position
 * unchanged.
 */
#include "data_io/data_block_stream.h"

namespace qv::data_io {

BlockHandle DataStoreStream::NextBlock() {
  BlockHandle block = store_->GetBlock(position_);
  position_ += block->Length();
  return block;
}

StreamRef DataStoreStream::Fork(int64_t offset) const {
  const auto fork = New<DataStoreStream>(Context(), store_);
  fork->position_ = offset;
  return fork;
}

}  // namespace qv::data_io
