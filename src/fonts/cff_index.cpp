/*
 * Finds the entries of an INDEX without loading it: the constructor reads the head and notes where
 * the offsets begin, and the other methods seek from there, moving the stream's position.
 */
#include "fonts/cff_index.h"

#include "runtime/errors.h"

namespace qv::fonts::parsers {

CFFIndex::CFFIndex(data_io::BufferedStream& stream, int64_t position) {
  stream.Seek(position);
  count_ = stream.ReadU16BE();
  if (count_ != 0) {
    offset_size_ = stream.ReadByte();
    Require(stream.Context(), offset_size_ >= 1 && offset_size_ <= 4);
  }
  offsets_ = stream.Position();
}

data_io::ByteSpan CFFIndex::Read(data_io::BufferedStream& stream, int64_t entry) const {
  Require(stream.Context(), entry >= 0 && entry < count_);
  stream.Seek(offsets_ + entry * offset_size_);
  const int64_t start = stream.ReadUIntBE(offset_size_);
  // An entry ends where the next one starts, so the table holds count_ + 1 offsets: with offsets
  // 1, 4 and 6, entry 1 is 6 - 4 = 2 bytes long.
  const int64_t length = stream.ReadUIntBE(offset_size_) - start;
  Require(stream.Context(), length >= 0 && length <= kLongestCFFObject);
  stream.Seek(DataBase() + start);
  return stream.Take(length);
}

int64_t CFFIndex::End(data_io::BufferedStream& stream) const {
  if (count_ == 0) return offsets_;
  stream.Seek(offsets_ + count_ * offset_size_);
  return DataBase() + stream.ReadUIntBE(offset_size_);
}

}  // namespace qv::fonts::parsers
