/*
 * Charges each block to the owner's total before handing it on; a refused block is not counted.
 */
#include "data_io/bounded_stream.h"

#include "runtime/errors.h"

namespace qv::data_io {

BlockHandle BoundedStream::NextBlock() {
  BlockHandle block = source_->NextBlock();
  const auto length = static_cast<int64_t>(block->Length());
  if (length > limit_ - passed_) ThrowError(Context(), RuntimeCode::LimitExceeded);
  passed_ += length;
  own_ += length;
  return block;
}

void BoundedStream::Reset() {
  source_->Reset();
  // Zeroing own_ keeps a second Reset from subtracting again.
  passed_ -= std::exchange(own_, 0);
}

}  // namespace qv::data_io
