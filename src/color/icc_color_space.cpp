/*
 * Makes the converters from one ICC space to another and keeps the costly parts for reuse. Both
 * converter methods go through TransformTo, which remembers one transform by target serial and
 * intent, while HalfFromPCS remembers one destination half by intent. The converters themselves
 * are created on the context's transient heap, and spaces that are the same get one that only
 * clamps.
 */
#include "color/icc_color_space.h"

#include <algorithm>

#include "color/icc_converters.h"
#include "color/icc_transform.h"
#include "color/lab.h"
#include "runtime/transient_heap.h"

namespace qv::color {
namespace {

// Counts from 1, so the 0 that transform_target_ starts with matches no space and the first
// request builds a transform.
uint64_t NextSerial() {
  static uint64_t last = 0;
  return ++last;
}

template <typename Signal>
class IdentityConverter final : public ColorConverter<Signal> {
 public:
  using Sample = typename Signal::Sample;

  explicit IdentityConverter(size_t count) : ColorConverter<Signal>(count, count) {}

  void ConvertColor(Sample* dst, const Sample* src) override { ConvertSpan(dst, src, 1); }
  void ConvertSpan(Sample* dst, const Sample* src, size_t pixel_count) override {
    std::transform(src, src + pixel_count * this->SourceCount(), dst,
                   [](Sample s) { return Signal::Clamp(s); });
  }
};

}  // namespace

ICCColorSpace::ICCColorSpace(AppContext& ctx, const ICCHeader& header)
    : ColorSpace(ctx, ChannelCount(ctx, header.data_space)), header_(header), serial_(NextSerial()) {
  if (header.data_space == SpaceSignature::Lab) SetRanges(kDefaultLabRanges);
}

// The header only forward-declares the classes behind transform_ and half_, so the destructor that
// releases them is defined here.
ICCColorSpace::~ICCColorSpace() = default;

const Tristimulus& ICCColorSpace::MediaWhite() const {
  // A display's white point tag is ignored even when the profile has one.
  return tags_.media_white && header_.device_class != DeviceClass::Display ? *tags_.media_white
                                                                           : header_.illuminant;
}

ByteConverter& ICCColorSpace::MakeByteConverter(ICCColorSpace& target, RenderingIntent intent) {
  TransientHeap& heap = Context().Arena();
  // Tested first, since it spares building a transform. A transform between different spaces may
  // still turn out to be the identity, which shows only once it is built.
  if (!IsSameAs(target)) {
    const auto transform = TransformTo(target, intent);
    if (!transform->IsIdentity()) {
      return *heap.New<color_detail::ICCByteConverter>(heap, transform);
    }
  }
  return *heap.New<IdentityConverter<im::ByteSignalTraits>>(ComponentCount());
}

FixedConverter& ICCColorSpace::MakeFixedConverter(ICCColorSpace& target, RenderingIntent intent) {
  TransientHeap& heap = Context().Arena();
  if (IsSameAs(target)) return *heap.New<IdentityConverter<im::FixedSignalTraits>>(ComponentCount());
  return *heap.New<color_detail::ICCFixedConverter>(TransformTo(target, intent));
}

SharedRef<color_detail::DestinationHalf> ICCColorSpace::HalfFromPCS(RenderingIntent intent) {
  if (!half_ || half_intent_ != intent) {
    // The intent is recorded after the half is built, so a failure here leaves the earlier half
    // paired with its own intent.
    half_ = New<color_detail::DestinationHalf>(Context(), *this, intent);
    half_intent_ = intent;
  }
  return half_;
}

SharedRef<color_detail::ICCColorConverterImpl> ICCColorSpace::TransformTo(ICCColorSpace& target,
                                                                          RenderingIntent intent) {
  // A single entry is kept: converting to one target, then another, then the first again builds
  // three transforms. Converters made earlier hold their own reference and are not affected by the
  // replacement.
  if (transform_target_ != target.serial_ || transform_intent_ != intent) {
    transform_ = New<color_detail::ICCColorConverterImpl>(Context(), *this, target, intent,
                                                          color_detail::BlackPoints::Compensate);
    transform_target_ = target.serial_;
    transform_intent_ = intent;
  }
  return transform_;
}

}  // namespace qv::color
