/*
 * Decodes one row into colour changes, from run lengths alone or relative to the row above. `a0_`
 * is the position reached, and the number of changes so far tells the colour of the next run and
 * thus its table. The helpers report a status: uncompressed mode is handled on the spot, while any
 * other status but `Ok` ends the row.
 */
#include "data_io/fax/row_decoder.h"

namespace qv::data_io::fax {

RowDecoder::RowDecoder(BitReader& bits, int32_t columns, Row& row)
    : bits_(bits), columns_(columns), row_(row) {
  row_.Clear();
}

/// Acts on a code that is not one of the current table's own.
RowDecoder::Status RowDecoder::Interrupt(Code code) {
  // The zeros stay unread, so the end-of-line code can still be found afterwards.
  if (code.value == kEndOfLine) return Status::EndOfLine;
  if (code.value == kInvalid) return Status::Damaged;
  bits_.Skip(code.length);
  return Status::UncompressedMode;
}

inline RowDecoder::Status RowDecoder::DecodeRun() {
  const RunTable& table = row_.EndsBlack() ? kBlackRuns : kWhiteRuns;
  Code code;
  // A white run of 200 comes as 192 and then 8. Only the code below `kFirstMakeUp` ends the run
  // and adds the change.
  do {
    code = bits_.PeekCode(table);
    if (code.value >= kUncompressedMode) return Interrupt(code);
    bits_.Skip(code.length);
    // Comparing with the room left keeps `a0_` within the row.
    if (code.value > columns_ - a0_) return Status::Damaged;
    a0_ += code.value;
  } while (code.value >= kFirstMakeUp);
  row_.AddChange(a0_);
  return Status::Ok;
}

bool RowDecoder::AddPixels(bool black, int32_t count) {
  if (count > columns_ - a0_) return false;
  // A count of 0 still sets the colour.
  if (black != row_.EndsBlack()) row_.AddChange(a0_);
  a0_ += count;
  return true;
}

RowDecoder::Status RowDecoder::DecodeUncompressed() {
  for (;;) {
    const Code code = bits_.PeekCode(kUncompressedWords);
    if (code.value == kEndOfLine) return Status::EndOfLine;
    bits_.Skip(code.length);

    const bool exits = code.value >= kFirstExit;
    if (!AddPixels(false, exits ? code.value - kFirstExit : code.value)) return Status::Damaged;
    if (code.value < kWhitesOnly && !AddPixels(true, 1)) return Status::Damaged;
    if (exits) {
      const bool next_run_is_black = bits_.ReadBit();
      // Adds no pixels, but records a change if needed so that the next run uses the right table.
      AddPixels(next_run_is_black, 0);
      return Status::Ok;
    }
  }
}

bool RowDecoder::Decode1DRow(bool until_end_of_line) {
  Status status = Status::Ok;
  // Once the row is full, only runs of length 0 are accepted before the end-of-line code.
  while (status == Status::Ok && (a0_ < columns_ || until_end_of_line)) {
    status = DecodeRun();
    if (status == Status::UncompressedMode) status = DecodeUncompressed();
  }
  return IsComplete(status);
}

bool RowDecoder::Decode2DRow(const Row& reference) {
  const int32_t* const changes = reference.Changes();
  size_t b1 = 0;
  for (;;) {
    Status status = Status::Ok;
    const Code mode = bits_.PeekCode(kModes);
    if (mode.value < kPass) {
      bits_.Skip(mode.length);
      // With a change above at 40, value 5 gives 40 + (5 - 3) = 42.
      const int32_t a1 = changes[b1] + (mode.value - kVertical0);
      if (a1 < a0_ || a1 > columns_) return false;
      row_.AddChange(a0_ = a1);
    } else if (mode.value == kPass) {
      bits_.Skip(mode.length);
      // Moves past the run above without a change, so the colour carries on.
      a0_ = changes[b1 + 1];
    } else if (mode.value == kHorizontal) {
      bits_.Skip(mode.length);
      status = DecodeRun();
      if (status == Status::Ok) status = DecodeRun();
    } else {
      status = Interrupt(mode);
    }
    if (status == Status::UncompressedMode) status = DecodeUncompressed();
    // Leaving at the full width also keeps the search below from running past the end marks of
    // `reference`.
    if (status != Status::Ok || a0_ == columns_) return IsComplete(status);

    // After a change of colour, the change just before the old b1 may still lie right of a0.
    if ((b1 % 2 != 0) != row_.EndsBlack()) b1 = b1 == 0 ? 1 : b1 - 1;
    while (changes[b1] <= a0_) b1 += 2;
  }
}

}  // namespace qv::data_io::fax
