#pragma once

#include "color/icc_color_space.h"

namespace qv::pdf::pdfcolor {

/// A space whose colours are worked out in another: the base of a palette, or the alternate of some inks.
class DerivedColorSpace : public color::ColorSpace {
 public:
  bool IsSubtractive() const final { return base_->IsSubtractive(); }

  /// Bytes go through the 16.16 converter, once for each colour that is not remembered: only 16.16 can carry
  /// every range that the other space may have.
  color::ByteConverter& MakeByteConverter(color::ICCColorSpace& target, RenderingIntent intent) final;

 protected:
  DerivedColorSpace(AppContext& ctx, size_t component_count, const color::ColorSpaceRef& base)
      : ColorSpace(ctx, component_count), base_(base) {}

  color::ColorSpace& Base() const { return *base_; }

 private:
  color::ColorSpaceRef base_;
};

}  // namespace qv::pdf::pdfcolor
