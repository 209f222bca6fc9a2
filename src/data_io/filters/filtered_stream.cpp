/*
 * Collects decoded bytes into blocks, carrying one byte over from each unfinished block to the
 * next.
 */
#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

BlockHandle FilteredDataBlockStream::NextBlock() {
  if (finished_) return MakeEmptyBlock(Context());
  pacer_.Step(Context());

  auto block = New<FixedMemoryBufferDataBlock>(Context());
  const std::span<uint8_t> buffer = block->Buffer();
  size_t length = 0;
  if (held_back_) buffer[length++] = *held_back_;
  // Two bytes are needed because one is held back: with only one, the block would be empty, which
  // FilterInput takes for the end.
  do {
    length += Decode(buffer.subspan(length));
  } while (!finished_ && length < 2);
  if (!finished_) held_back_ = buffer[--length];
  block->SetLength(length);
  return block;
}

void FilteredDataBlockStream::Reset() {
  input_.Reset();
  held_back_.reset();
  finished_ = false;
  ResetDecoder();
}

}  // namespace qv::data_io
