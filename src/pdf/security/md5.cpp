/*
 * Computes an MD5 digest one byte at a time. Bytes gather in a block of sixteen little-endian
 * words, and the block is mixed into the four state words as soon as its 64th byte arrives, so no
 * input is held beyond one block. Finishing pads through the same path, which changes the state
 * and makes the object useless for further input.
 */
#include "pdf/security/md5.h"

#include <bit>

namespace qv::pdf::security {
namespace {

/// For step i, the integer part of 2^32 times the magnitude of sin(i + 1).
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

/// By round, and by step within a group of four.
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

Md5& Md5::Update(data_io::ByteSpan bytes) {
  for (const uint8_t byte : bytes) Add(byte);
  return *this;
}

// A negative 32-bit value arrives sign-extended, which does no harm with a count of 4: -4 adds FC
// FF FF FF.
Md5& Md5::UpdateLittleEndian(uint64_t value, size_t count) {
  for (size_t i = 0; i < count; ++i) Add(static_cast<uint8_t>(value >> 8 * i));
  return *this;
}

Md5::Digest Md5::Finish() {
  constexpr uint8_t kFirstPaddingByte = 0x80;
  // Taken before the padding, because Add counts padding bytes in the length too.
  const uint64_t bit_count = 8 * length_;
  // The zeros stop 8 bytes short of a block's end, so that the bit count fills it and sets off the
  // last ProcessBlock. A message of 3 bytes gets 52 zeros; one of 56 has no room left and runs on
  // into a second block, 128 bytes in all.
  Add(kFirstPaddingByte);
  while (length_ % kBlockSize != kBlockSize - sizeof bit_count) Add(0);
  UpdateLittleEndian(bit_count, sizeof bit_count);

  Digest digest;
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(state_[i / 4] >> 8 * (i % 4));
  return digest;
}

void Md5::Add(uint8_t byte) {
  uint32_t& word = block_[length_ % kBlockSize / 4];
  // Four shifts bring the first byte down to the lowest place and push out what the previous block
  // left, so the block is never cleared.
  word = word >> 8 | uint32_t{byte} << 24;
  if (++length_ % kBlockSize == 0) ProcessBlock();
}

void Md5::ProcessBlock() {
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  const auto step = [&](size_t i, uint32_t mixed, size_t word) {
    // The word number wraps within the block: step 17 asks for 5 * 17 + 1 = 86, which is word 6.
    const uint32_t sum = a + mixed + kSines[i] + block_[word % block_.size()];
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[i / 16][i % 4]);
  };
  for (size_t i = 0; i < 16; ++i) step(i, (b & c) | (~b & d), i);
  for (size_t i = 16; i < 32; ++i) step(i, (b & d) | (c & ~d), 5 * i + 1);
  for (size_t i = 32; i < 48; ++i) step(i, b ^ c ^ d, 3 * i + 5);
  for (size_t i = 48; i < 64; ++i) step(i, c ^ (b | ~d), 7 * i);
  state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

}  // namespace qv::pdf::security
