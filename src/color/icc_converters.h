// The converters from one ICC space to another, of bytes and of 16.16 components.
#pragma once

#include <algorithm>

#include "color/caching_converter.h"
#include "color/icc_transform.h"

namespace qv::color::color_detail {

/// Single colours take every step of the transform. Rows take its kernel where it has one; the first row
/// builds that, and so can raise OutOfMemory.
class ICCByteConverter final : public CachingConverter {
 public:
  ICCByteConverter(TransientHeap& heap, const TransformRef& transform)
      : CachingConverter(heap, transform->SourceCount(), transform->TargetCount()), transform_(transform) {}

  void ConvertSpan(uint8_t* dst, const uint8_t* src, size_t pixel_count) override {
    if (const RowKernel* kernel = transform_->Kernel()) return kernel->Convert(dst, src, pixel_count);
    CachingConverter::ConvertSpan(dst, src, pixel_count);
  }

 private:
  ChannelValues Compute(const uint8_t* color) override { return transform_->Transform(color); }

  TransformRef transform_;
};

class ICCFixedConverter final : public FixedConverter {
 public:
  explicit ICCFixedConverter(const TransformRef& transform)
      : FixedConverter(transform->SourceCount(), transform->TargetCount()), transform_(transform) {}

  void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
    std::copy_n(transform_->Transform(src).begin(), TargetCount(), dst);
  }

 private:
  TransformRef transform_;
};

}  // namespace qv::color::color_detail
