/*
 * Gives blocks memory of their own and cuts blocks into views that share it, so slicing copies no
 * bytes.
 */
#include "data_io/data_block.h"

#include <algorithm>

namespace qv::data_io {

VariableMemoryBufferDataBlock::VariableMemoryBufferDataBlock(AppContext& ctx, size_t length)
    : buffer_(ctx, length) {
  // Set in the body because the base class is constructed before `buffer_` exists.
  SetBytes(Buffer());
}

VariableMemoryBufferDataBlock::VariableMemoryBufferDataBlock(AppContext& ctx, ByteSpan bytes)
    : buffer_(ctx, bytes) {
  SetBytes(Buffer());
}

BlockHandle MakeEmptyBlock(AppContext& ctx) { return New<RawDataBlock>(ctx, ByteSpan()); }

BlockHandle SliceBlock(AppContext& ctx, const BlockHandle& block, size_t offset, size_t max_length) {
  if (offset >= block->Length()) return MakeEmptyBlock(ctx);
  const size_t length = std::min(block->Length() - offset, max_length);
  // Equal lengths imply an offset of 0, so no wrapper is needed.
  if (length == block->Length()) return block;
  return New<OffsetDataBlock>(ctx, block, offset, length);
}

}  // namespace qv::data_io
