#pragma once

#include <cstdint>

#include "color/color_space.h"
#include "color/icc_header.h"
#include "color/icc_tags.h"

namespace qv::color {

namespace color_detail {
class DestinationHalf;
class ICCColorConverterImpl;
}  // namespace color_detail

/// A space that an ICC profile describes, whether parsed or made up from a few numbers. It is the only kind
/// that converts by itself, and the only kind that can be converted to.
class ICCColorSpace final : public ColorSpace {
 public:
  /// A space without tags. Raises as ChannelCount does.
  ICCColorSpace(AppContext& ctx, const ICCHeader& header);
  ~ICCColorSpace() override;

  const ICCHeader& Header() const { return header_; }
  const color_detail::ICCTags& Tags() const { return tags_; }
  /// For whoever makes the space, before its first use.
  color_detail::ICCTags& Tags() { return tags_; }

  /// The white of the paper. A display has none, and gives its illuminant.
  const Tristimulus& MediaWhite() const;

  bool IsSubtractive() const override { return header_.data_space == SpaceSignature::CMYK; }
  ByteConverter& MakeByteConverter(ICCColorSpace& target, RenderingIntent intent) override;
  FixedConverter& MakeFixedConverter(ICCColorSpace& target, RenderingIntent intent) override;

  /// The steps from the connection space into this one. Those of the latest intent are kept.
  SharedRef<color_detail::DestinationHalf> HalfFromPCS(RenderingIntent intent);

 private:
  /// The latest transform is kept.
  SharedRef<color_detail::ICCColorConverterImpl> TransformTo(ICCColorSpace& target, RenderingIntent intent);

  ICCHeader header_;
  color_detail::ICCTags tags_;
  uint64_t
      serial_;  ///< Names this space in the caches of others: unlike its address, it is never used again.

  SharedRef<color_detail::ICCColorConverterImpl> transform_;
  uint64_t transform_target_ = 0;
  RenderingIntent transform_intent_{};

  SharedRef<color_detail::DestinationHalf> half_;
  RenderingIntent half_intent_{};
};

using ICCColorSpaceRef = SharedRef<ICCColorSpace>;

}  // namespace qv::color
