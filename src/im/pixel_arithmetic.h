#pragma once

#include <cstdint>

#include "im/plane.h"

// Arithmetic on samples, in which 255 is one. Every step fits 16 bits, and says so, which doubles the number
// of samples in a vector.
namespace qv::im {

/// `product` / 255, for a product of two samples.
constexpr uint8_t DivideBy255(uint16_t product) {
  const auto biased = static_cast<uint16_t>(product + 127);
  return static_cast<uint8_t>(static_cast<uint16_t>(biased + (biased >> 8)) >> 8);
}

constexpr uint8_t Complement(uint8_t a) { return static_cast<uint8_t>(kFullSample - a); }

constexpr uint8_t Mul(uint8_t a, uint8_t b) { return DivideBy255(static_cast<uint16_t>(a * b)); }

/// What two independent coverages cover together.
constexpr uint8_t Union(uint8_t a, uint8_t b) { return Complement(Mul(Complement(a), Complement(b))); }

/// A premultiplied source laid over a backdrop.
constexpr uint8_t Over(uint8_t source, uint8_t source_opacity, uint8_t backdrop) {
  return static_cast<uint8_t>(source + Mul(Complement(source_opacity), backdrop));
}

/// `from` at weight 0, `to` at weight 255.
constexpr uint8_t Lerp(uint8_t from, uint8_t to, uint8_t weight) {
  return DivideBy255(static_cast<uint16_t>(from * Complement(weight) + to * weight));
}

}  // namespace qv::im
