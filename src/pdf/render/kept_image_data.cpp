/*
 * Keeps the last rows that an image's data gave in a ring, so that a later reading can begin a few
 * rows back. Room is made before rows are copied into it.
 */
#include "pdf/render/kept_image_data.h"

#include <algorithm>

namespace qv::pdf::render {
namespace {

/// The rows that two neighbouring pieces share at their seam are a handful, and take far less.
constexpr size_t kMostCopiedBytes = 256 * 1024;

}  // namespace

KeptImageData::KeptImageData(const data_io::StreamRef& data, int32_t dct_shift, size_t row_bytes)
    : data_(data),
      input_(data->Context(), data),
      dct_shift_(dct_shift),
      row_bytes_(row_bytes),
      copies_(data->Context()) {}

size_t KeptImageData::MemorySize() const { return sizeof(*this) + data_->MemorySize() + copies_.size(); }

int32_t KeptImageData::MostCopies(size_t row_bytes) {
  return static_cast<int32_t>(kMostCopiedBytes / std::max<size_t>(row_bytes, 1));
}

void KeptImageData::PrepareCopies(int32_t count) {
  first_copied_row_ = next_row_;
  // Resizing may raise, and a capacity of zero then keeps `Advanced` from copying.
  capacity_ = 0;
  copies_.Resize(static_cast<size_t>(std::clamp(count, 0, MostCopies(row_bytes_))) * row_bytes_);
  capacity_ = static_cast<int32_t>(copies_.size() / std::max<size_t>(row_bytes_, 1));
}

void KeptImageData::Copy(const uint8_t* row) {
  // With a capacity of 3, row 10 goes to slot 1 in place of row 7, and row 8 becomes the first
  // copied one.
  std::copy_n(row, row_bytes_, copies_.data() + next_row_ % capacity_ * row_bytes_);
  first_copied_row_ = std::max(first_copied_row_, next_row_ + 1 - capacity_);
}

void KeptImageData::PassedOver(int32_t count) {
  next_row_ += count;
  first_copied_row_ = next_row_;
}

}  // namespace qv::pdf::render
