/*
 * Decodes fax data row by row and packs the rows into bytes. Decode asks DecodeRow for a row
 * whenever the last one is used up; that passes over end-of-line codes through CheckRowStart, then
 * has RowDecoder fill the spare row. A good row swaps places with the reference, which the next
 * two-dimensional row is coded against, while a damaged one goes to ReplaceDamagedRow or ends the
 * data.
 */
#include "data_io/filters/ccitt_stream.h"

#include <utility>

#include "data_io/fax/row_decoder.h"
#include "runtime/errors.h"

namespace qv::data_io {
namespace {

// How many end-of-line codes in a row end the data.
constexpr int kEndOfFacsimileBlock = 2;
constexpr int kReturnToControl = 6;
constexpr int kDamagedReturnToControl = 3;

size_t CheckedRowBytes(AppContext& ctx, int32_t columns) {
  // The upper bound keeps columns + 7 within int32_t; 1728 columns give 216 bytes and 1729 give
  // 217.
  Require(ctx, columns >= 1 && columns <= INT32_MAX - 7);
  return (columns + 7) / 8;
}

}  // namespace

CCITTDataBlockStream::CCITTDataBlockStream(const StreamRef& source, const CCITTParams& params)
    : FilteredDataBlockStream(source),
      params_(params),
      row_bytes_(CheckedRowBytes(Context(), params.columns)),
      bits_(Input()),
      rows_{{Context(), params.columns}, {Context(), params.columns}} {}

void CCITTDataBlockStream::ResetDecoder() {
  bits_.Reset();
  // Clearing makes the first row's reference white. The spare row needs nothing, since whoever
  // fills it clears it first.
  reference_->Clear();
  reference_->Close();
  output_bytes_left_ = 0;
  row_count_ = 0;
  damaged_row_count_ = 0;
  last_row_damaged_ = false;
}

size_t CCITTDataBlockStream::DecoderMemorySize() const {
  return sizeof(*this) + reference_->MemorySize() + spare_->MemorySize();
}

size_t CCITTDataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (written < output.size()) {
    if (output_bytes_left_ == 0) {
      if (!DecodeRow()) {
        Finish();
        break;
      }
      ++row_count_;
      output_bytes_left_ = row_bytes_;
    }
    const size_t count = std::min(output_bytes_left_, output.size() - written);
    // A row may span several calls: the first argument is how much of it has gone out already.
    output_row_->Pack(row_bytes_ - output_bytes_left_, output.subspan(written, count), params_.black_is_1);
    output_bytes_left_ -= count;
    written += count;
  }
  return written;
}

/// Sets the output row; false at the end of the data.
bool CCITTDataBlockStream::DecodeRow() {
  if (!params_.end_of_block && params_.rows > 0 && row_count_ >= params_.rows) return false;
  if (params_.encoded_byte_align && !params_.end_of_line) bits_.AlignToByte();
  if (last_row_damaged_ || (params_.end_of_line && row_count_ == 0)) bits_.FindEOL();

  const RowStart start = CheckRowStart();
  if (start == RowStart::EndOfData) return false;
  if (start == RowStart::Damaged) return ReplaceDamagedRow();

  fax::RowDecoder decoder(bits_, params_.columns, *spare_);
  const bool complete = start == RowStart::TwoDimensional ? decoder.Decode2DRow(*reference_)
                                                          : decoder.Decode1DRow(params_.end_of_line);
  // The damage is in the spare row only, so the last good row is still there to repeat.
  if (!complete) return params_.rows != 0 && ReplaceDamagedRow();

  spare_->Close();
  std::swap(spare_, reference_);
  output_row_ = reference_;
  last_row_damaged_ = false;
  return true;
}

/// Consumes the end-of-line codes before a row.
CCITTDataBlockStream::RowStart CCITTDataBlockStream::CheckRowStart() {
  if (params_.end_of_line && !bits_.ZeroBitsAhead()) return RowStart::Damaged;

  int end_of_lines = 0;
  bool two_dimensional = params_.k < 0;
  while (bits_.ZeroBitsAhead()) {
    if (!bits_.SkipEOL()) return RowStart::EndOfData;
    // With k above 0 a tag bit follows each code: 1 announces a one-dimensional row, 0 a
    // two-dimensional one.
    if (params_.k > 0 && !bits_.ReadBit()) {
      // The row that this one is coded against is lost.
      if (last_row_damaged_) return RowStart::Damaged;
      two_dimensional = true;
      break;
    }
    if (IsEndOfData(++end_of_lines)) return RowStart::EndOfData;
  }
  // Too many codes for a row start, yet too few for the end: with k 0 and no damaged rows allowed,
  // two to five.
  if (end_of_lines > 1) return RowStart::Damaged;
  return two_dimensional ? RowStart::TwoDimensional : RowStart::OneDimensional;
}

bool CCITTDataBlockStream::IsEndOfData(int end_of_lines) const {
  if (params_.k < 0) return end_of_lines >= kEndOfFacsimileBlock;
  return end_of_lines >= (params_.damaged_rows_before_error > 0 ? kDamagedReturnToControl : kReturnToControl);
}

/// Repeats the last good row once, then gives white ones; false when decoding cannot go on.
bool CCITTDataBlockStream::ReplaceDamagedRow() {
  if (++damaged_row_count_ > params_.damaged_rows_before_error || params_.k < 0 || !params_.end_of_line) {
    return false;
  }
  spare_->Clear();
  spare_->Close();
  // Here last_row_damaged_ still tells of the row before this one, so it is set only afterwards.
  output_row_ = last_row_damaged_ ? spare_ : reference_;
  last_row_damaged_ = true;
  return true;
}

}  // namespace qv::data_io
