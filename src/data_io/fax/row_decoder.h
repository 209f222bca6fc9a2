#pragma once

#include "data_io/fax/bit_reader.h"
#include "data_io/fax/row.h"

namespace qv::data_io::fax {

/// Decodes the codes of one row. As in T.4, a0 is the position reached, b1 the first change to the opposite
/// colour that lies right of a0 in the reference row, and b2 the change after b1.
class RowDecoder {
 public:
  /// Decodes into `row`, which it clears first.
  RowDecoder(BitReader& bits, int32_t columns, Row& row);

  // Both return false when the row is damaged. An end-of-line code is left unread.

  /// With `until_end_of_line`, nothing but empty runs may stand between the last pixel and that code.
  bool Decode1DRow(bool until_end_of_line);
  bool Decode2DRow(const Row& reference);

 private:
  enum class Status { Ok, EndOfLine, UncompressedMode, Damaged };

  Status Interrupt(Code code);
  bool IsComplete(Status status) const { return status != Status::Damaged && a0_ == columns_; }

  Status DecodeRun();
  Status DecodeUncompressed();
  bool AddPixels(bool black, int32_t count);

  BitReader& bits_;
  const int32_t columns_;
  Row& row_;
  int32_t a0_ = 0;
};

}  // namespace qv::data_io::fax
