#pragma once

#include <cstddef>

#include "color/signal_traits.h"

namespace qv::color {

/// Turns colours of one space into colours of another. A colour is its components side by side, in the order
/// of the space (R, G, B), and a span is colours side by side. Source and destination must not overlap.
///
/// A converter serves one fiber. Converting raises only what a calculator function does, or OutOfMemory.
template <typename Signal>
class ColorConverter {
 public:
  using Sample = typename Signal::Sample;

  ColorConverter(size_t source_count, size_t target_count)
      : source_count_(source_count), target_count_(target_count) {}
  ColorConverter(const ColorConverter&) = delete;
  ColorConverter& operator=(const ColorConverter&) = delete;
  virtual ~ColorConverter() = default;

  /// The components of a colour before and after the conversion.
  size_t SourceCount() const { return source_count_; }
  size_t TargetCount() const { return target_count_; }

  virtual void ConvertColor(Sample* dst, const Sample* src) = 0;

  virtual void ConvertSpan(Sample* dst, const Sample* src, size_t pixel_count) {
    for (size_t x = 0; x < pixel_count; ++x) ConvertColor(dst + x * target_count_, src + x * source_count_);
  }

 private:
  size_t source_count_;
  size_t target_count_;
};

/// For images. A byte spans its component's whole range, or is an index.
using ByteConverter = ColorConverter<im::ByteSignalTraits>;

/// For fills, strokes and shadings. Components have the values that the page gives them: L* runs to 100.
using FixedConverter = ColorConverter<im::FixedSignalTraits>;

}  // namespace qv::color
