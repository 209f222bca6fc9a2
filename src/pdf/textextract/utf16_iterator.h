// Reads code points from UTF-16 units, and tells a surrogate that lacks its other half.
#pragma once

#include <algorithm>
#include <span>

namespace qv::pdf::textextract {

/// What a surrogate without its other half reads as. It is no character.
inline constexpr char32_t kBrokenSurrogate = 0xFFFFFFFF;

/// Reads code points from UTF-16 units: those of a search text, or the wider ones of a font's Unicode map.
template <class Unit>
class Utf16Iterator {
 public:
  explicit Utf16Iterator(std::span<const Unit> units) : rest_(units) {}

  bool AtEnd() const { return rest_.empty(); }

  char32_t CodePoint() const {
    if (!IsSurrogate(rest_[0])) return rest_[0];
    if (rest_.size() < 2 || HalfOf(rest_[0]) != kHigh || HalfOf(rest_[1]) != kLow) return kBrokenSurrogate;
    return kFirstSupplementary + ((rest_[0] - kHigh) << kHalfBits | (rest_[1] - kLow));
  }

  /// A surrogate takes the next unit with it, whatever that is.
  void Advance() { rest_ = rest_.subspan(std::min<size_t>(IsSurrogate(rest_[0]) ? 2 : 1, rest_.size())); }

 private:
  static constexpr int kHalfBits = 10;
  static constexpr char32_t kHigh = 0xD800;
  static constexpr char32_t kLow = 0xDC00;
  static constexpr char32_t kFirstSupplementary = 0x10000;

  static char32_t HalfOf(char32_t unit) { return unit >> kHalfBits << kHalfBits; }
  static bool IsSurrogate(char32_t unit) { return HalfOf(unit) == kHigh || HalfOf(unit) == kLow; }

  std::span<const Unit> rest_;
};

}  // namespace qv::pdf::textextract
