#pragma once

#include "im/device_color.h"
#include "pdf/render/paint.h"
#include "pdf/render/render_target.h"

namespace qv::pdf::render {

/// Converts colours for one target and remembers the last, since marks come in long series of one colour.
class SolidColorCache {
 public:
  explicit SolidColorCache(AppContext& ctx) : ctx_(ctx), components_(ctx) {}

  /// The components of a paint that has a colour space, on the display. May yield, and raises `Malformed` for
  /// a space that proves unusable.
  im::DeviceColor Convert(const RenderTarget& target, const Paint& paint, RenderingIntent intent) {
    if (paint.Space().space != space_ || intent != intent_ ||
        !std::ranges::equal(paint.Components(), components_)) {
      Remember(target, paint, intent);
    }
    return color_;
  }

 private:
  void Remember(const RenderTarget& target, const Paint& paint, RenderingIntent intent);

  AppContext& ctx_;
  color::ColorSpaceRef space_;
  RenderingIntent intent_{};
  SmallVector<Fixed16_16, 4> components_;
  im::DeviceColor color_;
};

}  // namespace qv::pdf::render
