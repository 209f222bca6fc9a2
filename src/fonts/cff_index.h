// An INDEX, the Compact Font Format's array of byte strings, as it lies in the font data.
#pragma once

#include <cstdint>

#include "data_io/buffered_stream.h"

namespace qv::fonts::parsers {

/// No DICT, string or charstring of a CFF font is longer.
inline constexpr int64_t kLongestCFFObject = 65535;

/// Where an INDEX, the format's array of byte strings, lies in the font data. Damage raises `Malformed`.
class CFFIndex {
 public:
  /// An INDEX without entries.
  CFFIndex() = default;

  /// Reads the head of the INDEX at a position.
  CFFIndex(data_io::BufferedStream& stream, int64_t position);

  uint32_t Count() const { return count_; }

  /// The bytes of an entry, valid until the stream is read again.
  data_io::ByteSpan Read(data_io::BufferedStream& stream, int64_t entry) const;

  /// The position after the last entry.
  int64_t End(data_io::BufferedStream& stream) const;

 private:
  /// Offsets count from the byte before the data.
  int64_t DataBase() const { return offsets_ + (count_ + 1) * offset_size_ - 1; }

  int64_t offsets_ = 0;
  uint32_t count_ = 0;
  uint32_t offset_size_ = 0;
};

}  // namespace qv::fonts::parsers
