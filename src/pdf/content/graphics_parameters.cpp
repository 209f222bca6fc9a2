/*
 * Checks dash lengths and turns the names of rendering intents into enumerators.
 */
#include "pdf/content/graphics_parameters.h"

#include <algorithm>

namespace qv::pdf::content {

void CheckDashLengths(AppContext& ctx, std::span<const WideFixed> lengths) {
  // Taking the minimum and maximum needs at least one element. Of the patterns that go on, 0 3
  // passes, while 0 0 and -1 3 raise.
  if (lengths.empty()) return;
  const auto [shortest, longest] = std::ranges::minmax(lengths);
  Require(ctx, shortest >= WideFixed() && longest > WideFixed());
}

RenderingIntent RenderingIntentFromName(std::string_view name) {
  if (name == "Perceptual") return RenderingIntent::Perceptual;
  if (name == "Saturation") return RenderingIntent::Saturation;
  if (name == "AbsoluteColorimetric") return RenderingIntent::AbsoluteColorimetric;
  return RenderingIntent::RelativeColorimetric;
}

}  // namespace qv::pdf::content
