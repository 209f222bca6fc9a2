#pragma once

#include <optional>

#include "data_io/data_block_stream.h"
#include "runtime/errors.h"
#include "runtime/owned.h"

namespace qv::data_io {

class JPGDecompressor;

/// Decodes DCTDecode data, one scanline to a block, as grey, RGB or CMYK bytes.
///
/// Truncated data is padded. Other faults raise `Malformed`, and a raise is repeated until `Reset`. The
/// decompressor's memory counts against the budget.
class JPGDataBlockStream final : public DataBlockStream {
 public:
  /// Reads the header.
  explicit JPGDataBlockStream(const StreamRef& source);

  /// Chooses to decode at 1/`denominator` (1, 2, 4 or 8) of the size, rounded up. Only the first call acts,
  /// and none after the first block has been read.
  void Start(int32_t denominator);

  bool CanReduceImage() const override { return true; }
  int32_t ReduceImage(int32_t denominator) override;
  /// The rows after those passed over are the ones that decoding every row gives.
  int32_t SkipImageRows(int32_t count, size_t row_bytes) override;

  /// The bytes in a pixel.
  int32_t ChannelCount() const;

  BlockHandle NextBlock() override;
  /// Keeps the size that was chosen.
  void Reset() override;
  bool AtEnd() override { return phase_ == Phase::Finished; }
  size_t MemorySize() const override;

 private:
  enum class Phase { Open, Started, Finished };

  /// The decompressor has read the row that was last handed out, or passed over.
  void Advanced(bool more_rows) {
    if (!more_rows) phase_ = Phase::Finished;
  }

  void RunDecompressor(FunctionRef<void()> work);

  Owned<JPGDecompressor> decompressor_;
  Phase phase_ = Phase::Open;
  std::optional<int32_t> denominator_;
  std::optional<ErrorRecord> failure_;
};

}  // namespace qv::data_io
