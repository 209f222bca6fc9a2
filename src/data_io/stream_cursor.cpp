/*
 * Tracks the offset by adding block lengths; a raise in `source_` leaves `kLost` behind, so the
 * next `RewindFor` resets.
 */
#include "data_io/stream_cursor.h"

#include <utility>

namespace qv::data_io {

void StreamCursor::RewindFor(int64_t offset) {
  if (position_ != kLost && position_ <= offset) return;
  position_ = kLost;
  source_->Reset();
  position_ = 0;
}

BlockHandle StreamCursor::NextBlock() {
  const int64_t start = std::exchange(position_, kLost);
  BlockHandle block = source_->NextBlock();
  position_ = start + block->Length();
  return block;
}

}  // namespace qv::data_io
