#pragma once

#include <array>
#include <cstdint>

#include "data_io/data_block.h"

namespace qv::pdf::security {

/// The MD5 message digest of RFC 1321.
class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  static Digest Of(data_io::ByteSpan message) { return Md5().Update(message).Finish(); }

  Md5& Update(data_io::ByteSpan bytes);
  /// Adds the `count` low-order bytes of `value`, the lowest first.
  Md5& UpdateLittleEndian(uint64_t value, size_t count);

  /// The digest of everything added. Nothing can be added afterwards.
  Digest Finish();

 private:
  static constexpr size_t kBlockSize = 64;

  void Add(uint8_t byte);
  void ProcessBlock();

  std::array<uint32_t, 4> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  std::array<uint32_t, kBlockSize / 4> block_{};
  uint64_t length_ = 0;
};

}  // namespace qv::pdf::security
