// The base of colour spaces: what a tuple of components means, and the values that each can take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "color/color_converter.h"
#include "runtime/app_context.h"
#include "runtime/fixed.h"
#include "runtime/memory_buffer.h"
#include "runtime/rendering_intent.h"
#include "runtime/shared_ref.h"

namespace qv::color {

class ICCColorSpace;

/// The values that a component can take. It comes from the file, so it may be empty or upside down.
struct ComponentRange {
  Fixed16_16 min = 0_fx;
  Fixed16_16 max = 1_fx;

  Fixed16_16 Clamp(Fixed16_16 value) const { return std::max(min, std::min(value, max)); }

  /// The component that a byte of an image or of a palette stands for.
  Fixed16_16 FromByte(uint8_t byte) const { return min + (max - min) * im::FixedFromByte(byte); }
};

/// What a tuple of components means. A space does not change once it is in use, and is shared freely.
class ColorSpace : public RefCounted {
 public:
  size_t ComponentCount() const { return component_count_; }

  /// 0..1.0 unless SetRanges said otherwise.
  ComponentRange Range(size_t component) const {
    return ranges_.empty() ? ComponentRange{} : ranges_[component];
  }

  /// Takes a minimum and a maximum for each component; any other count is Malformed.
  void SetRanges(std::span<const Fixed16_16> limits);

  /// Whether colours need no conversion to be colours of `other`.
  bool IsSameAs(const ColorSpace& other) const { return this == &other; }

  virtual bool IsIndexed() const { return false; }
  /// True for Separation spaces too.
  virtual bool IsDeviceN() const { return false; }
  /// Whether components are amounts of ink rather than of light.
  virtual bool IsSubtractive() const = 0;

  /// A converter belongs to the current fiber's transient heap and dies with the frame that it was made in.
  /// Making one may yield, and raises Malformed when a profile proves unusable; after the first it is cheap.
  virtual ByteConverter& MakeByteConverter(ICCColorSpace& target, RenderingIntent intent) = 0;
  virtual FixedConverter& MakeFixedConverter(ICCColorSpace& target, RenderingIntent intent) = 0;

 protected:
  ColorSpace(AppContext& ctx, size_t component_count);

  AppContext& Context() const { return ctx_; }

 private:
  AppContext& ctx_;
  size_t component_count_;
  MemoryBuffer<ComponentRange> ranges_;
};

using ColorSpaceRef = SharedRef<ColorSpace>;

}  // namespace qv::color
