#include "pdf/text/widths.h"

#include <algorithm>

namespace qv::pdf::text {

PerCode<Fixed16_16> ReadWidths(const store::Dictionary& font, Fixed16_16 missing) {
  PerCode<Fixed16_16> others;
  others.fill(missing);
  return ReadWidths(font, others);
}

PerCode<Fixed16_16> ReadWidths(const store::Dictionary& font, const PerCode<Fixed16_16>& others) {
  const store::Array listed = font.GetArray("Widths");
  const int32_t first = font.GetInteger("FirstChar");
  const int32_t last = font.GetInteger("LastChar");
  PerCode<Fixed16_16> widths = others;
  Require(font.Context(), 0 <= first && first <= last && last < std::ssize(widths));
  // A list that stops short leaves the codes past its end as they were, as other readers do.
  const int32_t end = static_cast<int32_t>(std::min<size_t>(listed.Size(), last - first + 1)) + first;
  for (int32_t code = first; code < end; ++code) widths[code] = listed.GetFixed(code - first);
  return widths;
}

}  // namespace qv::pdf::text
