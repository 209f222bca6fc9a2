#include "pdf/render/image_source_pipes.h"

#include <algorithm>

namespace qv::pdf::render {

const uint8_t* StreamImagePipe::NextRow() {
  const std::span<const uint8_t> bytes = data_.Read(RowBytes());
  data_.Advance(std::min(bytes.size(), RowBytes()));
  if (bytes.size() >= RowBytes()) return bytes.data();

  AppContext& ctx = data_.Context();
  Require(ctx, !std::exchange(has_padded_, true));
  const std::span<uint8_t> padded = ctx.Arena().NewArray<uint8_t>(RowBytes(), 0);
  std::ranges::copy(bytes, padded.begin());
  return padded.data();
}

const uint8_t* SubsectionImagePipe::NextRow() {
  for (; skipped_rows_ < Bounds().y0; ++skipped_rows_) {
    source_.NextRow();
    YieldBetweenRows(ctx_, skipped_rows_);
  }
  return source_.NextRow() + offset_;
}

}  // namespace qv::pdf::render
