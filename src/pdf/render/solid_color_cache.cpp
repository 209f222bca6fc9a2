/*
 * Fills the cache on a miss by converting the paint's components to the target's output space. The
 * arena frame gives back what the conversion took.
 */
#include "pdf/render/solid_color_cache.h"

namespace qv::pdf::render {

void SolidColorCache::Remember(const RenderTarget& target, const Paint& paint, RenderingIntent intent) {
  const TransientHeap::Frame frame(ctx_.Arena());
  std::array<Fixed16_16, im::kRGBChannels> rgb;
  paint.Space()
      .space->MakeFixedConverter(target.OutputColorSpace(), intent)
      .ConvertColor(rgb.data(), paint.Components().data());

  // Replaced only after the conversion, so an error there keeps the old entry.
  components_.Assign(paint.Components());
  space_ = paint.Space().space;
  intent_ = intent;
  color_ = im::DeviceColor::FromFixed(rgb[0], rgb[1], rgb[2]);
}

}  // namespace qv::pdf::render
