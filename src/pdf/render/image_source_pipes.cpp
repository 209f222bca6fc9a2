#include "pdf/render/image_source_pipes.h"

#include <algorithm>

namespace qv::pdf::render {

int32_t StreamImagePipe::SkipRows(int32_t count) {
  // Once a row has been read, the stream may be ahead of this pipe.
  const int32_t skipped = has_read_ ? 0 : stream_->SkipImageRows(count);
  rows_with_data_ += skipped;
  return skipped;
}

const uint8_t* StreamImagePipe::NextRow() {
  has_read_ = true;
  if (zeros_) return zeros_;
  const std::span<const uint8_t> bytes = data_.Read(RowBytes());
  data_.Advance(std::min(bytes.size(), RowBytes()));
  if (bytes.size() >= RowBytes()) {
    ++rows_with_data_;
    return bytes.data();
  }

  TransientHeap& arena = data_.Context().Arena();
  zeros_ = arena.NewArray<uint8_t>(RowBytes(), 0).data();
  if (bytes.empty()) return zeros_;
  ++rows_with_data_;
  const std::span<uint8_t> padded = arena.NewArray<uint8_t>(RowBytes(), 0);
  std::ranges::copy(bytes, padded.begin());
  return padded.data();
}

const uint8_t* SubsectionImagePipe::NextRow() {
  if (skipped_rows_ == 0 && Bounds().y0 > 0) skipped_rows_ = source_.SkipRows(Bounds().y0);
  for (; skipped_rows_ < Bounds().y0; ++skipped_rows_) {
    source_.NextRow();
    YieldBetweenRows(ctx_, skipped_rows_);
  }
  return source_.NextRow() + offset_;
}

}  // namespace qv::pdf::render
