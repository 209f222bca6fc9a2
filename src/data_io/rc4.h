#pragma once

#include <array>

#include "data_io/data_block.h"

namespace qv::data_io {

/// The RC4 stream cipher. A copy carries on from the same point of the keystream.
class RC4 {
 public:
  static constexpr size_t kMaxKeyLength = 16;

  explicit RC4(ByteSpan key) { SetKey(key); }

  /// Starts a new keystream. The key must not be empty; what exceeds `kMaxKeyLength` is ignored.
  void SetKey(ByteSpan key);

  /// Encrypts or decrypts `input` into as many bytes at `output`, which may be the same memory.
  void Crypt(ByteSpan input, uint8_t* output);

  /// Moves on by `count` bytes of the keystream, as encrypting them would.
  void Skip(size_t count);

 private:
  std::array<uint8_t, 256> state_;
  uint8_t i_;
  uint8_t j_;
};

}  // namespace qv::data_io
