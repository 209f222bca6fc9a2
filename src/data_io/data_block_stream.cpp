#include "data_io/data_block_stream.h"

namespace qv::data_io {

BlockHandle DataStoreStream::NextBlock() {
  BlockHandle block = store_->GetBlock(position_);
  position_ += block->Length();
  return block;
}

}  // namespace qv::data_io
