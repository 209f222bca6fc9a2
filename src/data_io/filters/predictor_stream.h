// The predictor of the Flate and LZW filters: undoes TIFF and PNG prediction.
#pragma once

#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// The entries of a Flate or LZW filter's decode parameters that describe prediction, with PDF's defaults.
struct PredictorParams {
  static constexpr int32_t kNone = 1;

  int32_t predictor = kNone;
  int32_t columns = 1;
  int32_t bits_per_component = 8;
  int32_t colors = 1;
};

/// Undoes TIFF (2) or PNG (10 to 15) prediction. A truncated last row is delivered as far as it goes.
///
/// Reading raises `Malformed` for an unknown PNG row tag and `Unsupported` for TIFF below 8 bits a component.
class PredictorDataBlockStream final : public FilteredDataBlockStream {
 public:
  /// Raises `Malformed` for any other predictor, more than four colours, or an impossible row.
  PredictorDataBlockStream(const StreamRef& source, const PredictorParams& params);

 private:
  size_t Decode(std::span<uint8_t> output) override;
  void ResetDecoder() override;
  size_t DecoderMemorySize() const override { return sizeof(*this) + rows_.size(); }

  std::span<uint8_t> ReadDifferences();
  ByteSpan DecodePngRow();
  ByteSpan DecodeTiffRow();

  const PredictorParams params_;
  const size_t row_bytes_;
  const size_t pixel_bytes_;

  MemoryBuffer<uint8_t> rows_;  ///< Holds the next three, of which the last two trade places after each row.
  uint8_t* differences_;
  uint8_t* row_;
  uint8_t* previous_row_;
  ByteSpan undelivered_;
};

}  // namespace qv::data_io
