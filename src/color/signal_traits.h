#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/fixed.h"

namespace qv::im {

/// Maps 0..255 onto 0..1.0 exactly.
constexpr Fixed16_16 FixedFromByte(uint8_t byte) { return Fixed16_16::FromRaw(byte * 257 + (byte >> 7)); }

/// The inverse of FixedFromByte, for a value in 0..1.0. One half gives 127.
constexpr uint8_t ByteFromFixed(Fixed16_16 value) {
  return static_cast<uint8_t>((value.raw - (value >= 0.5_fx ? 1 : 0)) >> 8);
}

constexpr Fixed16_16 ClampToUnit(Fixed16_16 value) { return std::clamp(value, 0_fx, 1_fx); }

/// Samples of images and of the screen: 0 is nothing, 255 is full.
struct ByteSignalTraits {
  using Sample = uint8_t;
  static constexpr Sample kFull = 255;
  static constexpr Sample Clamp(Sample sample) { return sample; }
};

/// Components as a page writes them: nominally 0..1.0.
struct FixedSignalTraits {
  using Sample = Fixed16_16;
  static constexpr Sample kFull = 1_fx;
  static constexpr Sample Clamp(Sample sample) { return ClampToUnit(sample); }
};

}  // namespace qv::im
