/*
 * Delivers packed rows from a stream, or a rectangle cut out of another pipe's rows. The stream
 * pipe keeps a position of its own beside that of the kept data: rows behind the data come from
 * copies, and later ones are read from the input, which moves the data on.
 */
#include "pdf/render/image_source_pipes.h"

#include <algorithm>

namespace qv::pdf::render {

int32_t StreamImagePipe::SkipRows(int32_t count) {
  const int32_t first = next_row_;
  next_row_ += count;
  if (next_row_ <= kept_->NextRow()) return count;
  // A row that ends inside a block leaves the rest of the block in the input.
  const int32_t wanted = next_row_ - kept_->NextRow();
  // If the data stands at row 40 and 100 rows are to be skipped from the top, only 60 are asked of
  // the decoder. It may pass fewer, so the position is taken from the data afterwards.
  kept_->PassedOver(kept_->Input().IsAtSource() ? kept_->Data()->SkipImageRows(wanted, RowBytes()) : 0);
  next_row_ = kept_->NextRow();
  return next_row_ - first;
}

const uint8_t* StreamImagePipe::NextRow() {
  KeptImageData& kept = *kept_;
  const int32_t row = next_row_++;
  if (row < kept.NextRow()) return kept.CopiedRow(row);
  if (!has_read_) [[unlikely]] {
    // The copies that the reading began with have all been read.
    has_read_ = true;
    kept.PrepareCopies(end_copy_ - std::max(first_copy_, row));
  }
  if (zeros_) return zeros_;
  data_io::BufferedDataBlockStream& input = kept.Input();
  const std::span<const uint8_t> bytes = input.Read(RowBytes());
  input.Advance(std::min(bytes.size(), RowBytes()));
  if (bytes.size() >= RowBytes()) [[likely]] {
    kept.Advanced(row >= first_copy_ ? bytes.data() : nullptr);
    return bytes.data();
  }

  TransientHeap& arena = input.Context().Arena();
  zeros_ = arena.NewArray<uint8_t>(RowBytes(), 0).data();
  if (bytes.empty()) return zeros_;
  // A row that is cut short still counts as reached. It is padded in a buffer apart, because
  // `zeros_` serves all the rows after it.
  kept.Advanced(nullptr);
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
