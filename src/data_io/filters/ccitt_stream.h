// The CCITTFaxDecode filter: fax data of ITU-T T.4 and T.6 into rows of packed bits.
#pragma once

#include "data_io/fax/bit_reader.h"
#include "data_io/fax/row.h"
#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// The decode parameters of CCITTFaxDecode, with PDF's defaults.
struct CCITTParams {
  int32_t k = 0;  ///< Below 0: Group 4. 0: Group 3 with one-dimensional rows. Above: Group 3 with both kinds.
  bool end_of_line = false;
  bool encoded_byte_align = false;
  int32_t columns = 1728;
  int32_t rows = 0;
  bool end_of_block = true;
  bool black_is_1 = false;
  int32_t damaged_rows_before_error = 0;
};

/// Decodes CCITTFaxDecode data (ITU-T T.4 and T.6) into rows of packed bits, each padded to a whole byte.
///
/// A damaged row ends the stream quietly. Only Group 3 data with end-of-line codes and a known number of rows
/// is resumed after one, up to `damaged_rows_before_error` times.
class CCITTDataBlockStream final : public FilteredDataBlockStream {
 public:
  /// Raises `Malformed` for an impossible number of columns.
  CCITTDataBlockStream(const StreamRef& source, const CCITTParams& params);

 private:
  enum class RowStart { OneDimensional, TwoDimensional, Damaged, EndOfData };

  size_t Decode(std::span<uint8_t> output) override;
  void ResetDecoder() override;
  size_t DecoderMemorySize() const override;

  bool DecodeRow();
  RowStart CheckRowStart();
  bool IsEndOfData(int end_of_lines) const;
  bool ReplaceDamagedRow();

  const CCITTParams params_;
  const size_t row_bytes_;
  fax::BitReader bits_;

  fax::Row rows_[2];
  fax::Row* reference_ = &rows_[0];  ///< The last good row.
  fax::Row* spare_ = &rows_[1];
  const fax::Row* output_row_ = nullptr;
  size_t output_bytes_left_ = 0;

  int64_t row_count_ = 0;
  int64_t damaged_row_count_ = 0;
  bool last_row_damaged_ = false;
};

}  // namespace qv::data_io
