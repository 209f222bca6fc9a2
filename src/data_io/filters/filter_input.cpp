/*
 * Walks a source block by block: cursor_ and limit_ point into the block that block_ holds, and an
 * empty block marks the end, after which the source is not asked for more until Reset.
 */
#include "data_io/filters/filter_input.h"

#include <cstring>

namespace qv::data_io {

bool FilterInput::NextSourceBlock() {
  if (exhausted_) return false;
  pacer_.Step(source_->Context());
  block_ = source_->NextBlock();
  cursor_ = block_->Bytes().data();
  limit_ = cursor_ + block_->Length();
  exhausted_ = block_->IsEmpty();
  return !exhausted_;
}

size_t FilterInput::CopyTo(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size() && Fill()) {
    const ByteSpan bytes = TakeUpTo(buffer.size() - filled);
    std::memcpy(buffer.data() + filled, bytes.data(), bytes.size());
    filled += bytes.size();
  }
  return filled;
}

void FilterInput::Reset() {
  cursor_ = limit_ = nullptr;
  block_.Reset();
  exhausted_ = false;
  source_->Reset();
}

}  // namespace qv::data_io
