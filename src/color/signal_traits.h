// Here, not in src/im with `qv::im`: the colour converters below the painters take these two kinds of values,
// bytes of images and 16.16 components of pages.
#pragma once

#include <cstdint>

#include "runtime/fixed.h"

namespace qv::im {

using qv::ByteFromFixed;
using qv::ClampToUnit;
using qv::FixedFromByte;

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
