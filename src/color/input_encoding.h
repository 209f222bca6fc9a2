#pragma once

#include <array>

#include "color/icc_color_space.h"
#include "color/lab.h"
#include "color/step_chain.h"

namespace qv::color::color_detail {

/// Brings the components of a space into the engine's 0..1.0.
class InputEncoding {
 public:
  explicit InputEncoding(const ICCColorSpace& space)
      : count_(space.ComponentCount()), lab_(space.Header().data_space == SpaceSignature::Lab) {
    for (size_t i = 0; i < count_; ++i) ranges_[i] = space.Range(i);
  }

  size_t Count() const { return count_; }

  /// The range of Lab only limits it. Any other range is stretched over 0..1.0.
  Fixed16_16 Encode(size_t channel, Fixed16_16 component) const {
    const ComponentRange& range = ranges_[channel];
    const Fixed16_16 value = range.Clamp(component);
    if (lab_) return im::ClampToUnit(channel == 0 ? EncodeLightness(value) : EncodeChroma(value));
    return (value - range.min) / (range.max - range.min);
  }

  Fixed16_16 Encode(size_t channel, uint8_t sample) const {
    return lab_ ? Encode(channel, ranges_[channel].FromByte(sample)) : im::FixedFromByte(sample);
  }

  /// A whole colour, given as bytes or as 16.16 components.
  template <typename Sample>
  ChannelValues Encode(const Sample* color) const {
    ChannelValues values;
    for (size_t i = 0; i < count_; ++i) values[i] = Encode(i, color[i]);
    return values;
  }

 private:
  size_t count_;
  bool lab_;
  std::array<ComponentRange, kMaxICCChannels> ranges_;
};

}  // namespace qv::color::color_detail
