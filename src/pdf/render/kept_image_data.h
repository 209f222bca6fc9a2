// The data of an image part-way through, which the pieces and the bands of a drawing read in turn.
#pragma once

#include "data_io/buffered_stream.h"
#include "runtime/cache_list.h"
#include "runtime/memory_buffer.h"

namespace qv::pdf::render {

/// The data of an image as far as the pieces of a drawing have read it, with copies of the last rows that
/// they were given. The rows of an image are reached only through all those above them, which for a DCT
/// image means decoding their coefficients and for others decoding them whole, so the next piece, or the
/// next band of the page, goes on from here instead of decoding from the top again. Two neighbours share a
/// few rows at their seam, which the copies hold.
///
/// One reading at a time uses it: `ImageReader` takes it out of its store's cache, and puts it back once it
/// has read all that it wanted.
class KeptImageData final : public CacheValue {
 public:
  /// `data` stands at its first row. Its rows have `row_bytes`, at 1/2^`dct_shift` of the image's size.
  KeptImageData(const data_io::StreamRef& data, int32_t dct_shift, size_t row_bytes);

  /// Leaves out the pools of a DCT decoder, as its stream does.
  size_t MemorySize() const override;

  const data_io::StreamRef& Data() const { return data_; }
  /// Where the rows are read. It stands at the next.
  data_io::BufferedDataBlockStream& Input() { return input_; }
  int32_t DCTShift() const { return dct_shift_; }
  size_t RowBytes() const { return row_bytes_; }

  /// The row that the data gives next.
  int32_t NextRow() const { return next_row_; }
  /// Whether a reading can begin at `row`: with the copies, or with the data.
  bool CanBeginAt(int32_t row) const { return row >= first_copied_row_; }
  /// How many of the last rows of `row_bytes` can be copied.
  static int32_t MostCopies(size_t row_bytes);

  /// A row before the next, and not before the first copied one.
  const uint8_t* CopiedRow(int32_t row) const { return copies_.data() + row % capacity_ * row_bytes_; }

  /// Makes room to copy the next `count` rows, no more than `MostCopies`, and forgets the copies before.
  /// Raises `OutOfMemory`.
  void PrepareCopies(int32_t count);
  /// The data has given its next row, which is copied unless `row` is null.
  void Advanced(const uint8_t* row) {
    if (row && capacity_ > 0) {
      Copy(row);
    } else {
      first_copied_row_ = next_row_ + 1;
    }
    ++next_row_;
  }
  /// The data has passed over `count` rows, which leaves no copies.
  void PassedOver(int32_t count);

 private:
  void Copy(const uint8_t* row);

  data_io::StreamRef data_;
  data_io::BufferedDataBlockStream input_;
  int32_t dct_shift_;
  int32_t next_row_ = 0;
  int32_t first_copied_row_ = 0;
  size_t row_bytes_;
  int32_t capacity_ = 0;  ///< Of the ring of copies.
  MemoryBuffer<uint8_t> copies_;
};

}  // namespace qv::pdf::render
