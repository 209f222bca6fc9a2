/*
 * Makes the keystream by swapping entries of a 256-byte permutation; `SetKey` shuffles it, and
 * `Crypt` and `Skip` step through it alike.
 */
#include "data_io/rc4.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace qv::data_io {

void RC4::SetKey(ByteSpan key) {
  const size_t length = std::min(key.size(), kMaxKeyLength);
  std::iota(state_.begin(), state_.end(), uint8_t{0});
  uint8_t j = 0;
  for (size_t i = 0; i < state_.size(); ++i) {
    // A short key repeats through `i % length`, and `j` wraps at 256 by its type.
    j += state_[i] + key[i % length];
    std::swap(state_[i], state_[j]);
  }
  i_ = j_ = 0;
}

void RC4::Crypt(ByteSpan input, uint8_t* output) {
  uint8_t i = i_;
  uint8_t j = j_;
  for (const uint8_t byte : input) {
    const uint8_t a = state_[++i];
    const uint8_t b = state_[j += a];
    state_[i] = b;
    state_[j] = a;
    *output++ = byte ^ state_[static_cast<uint8_t>(a + b)];
  }
  i_ = i;
  j_ = j;
}

// Must make the same swaps as `Crypt`, or later bytes would decrypt wrongly.
void RC4::Skip(size_t count) {
  for (; count > 0; --count) {
    const uint8_t a = state_[++i_];
    state_[i_] = state_[j_ += a];
    state_[j_] = a;
  }
}

}  // namespace qv::data_io
