/*
 * Reads the pairs of numbers in a function's arrays and maps a point linearly from one interval to
 * another.
 */
#include "pdf/content/interval.h"

#include <cstdlib>

namespace qv::pdf::content {

Fixed16_16 Interval::MapTo(const Interval& target, Fixed16_16 x) const {
  // This also keeps the division below from dividing by zero.
  if (from == to) return x;
  // Each magnitude can take all of 32 bits, so only their unsigned product is sure to fit.
  const auto magnitude = [](int64_t value) { return static_cast<uint64_t>(std::abs(value)); };
  // Magnitudes drop the sign, so x must lie within this interval, whichever way that runs. Taking
  // 0.5 from 0..2 to 10..0 gives a distance of 2.5, which is subtracted because the target
  // descends: 7.5.
  const auto distance = static_cast<int64_t>(magnitude(int64_t{x.raw} - from.raw) *
                                             magnitude(target.Length()) / magnitude(Length()));
  return Fixed16_16::FromRaw(Saturate32(target.from.raw + (target.Length() < 0 ? -distance : distance)));
}

size_t CountIntervals(AppContext& ctx, const store::Array& array) {
  Require(ctx, array.Size() % 2 == 0);
  return array.Size() / 2;
}

Intervals ReadIntervals(AppContext& ctx, const store::Array& array, size_t count) {
  Intervals intervals(ctx, count);
  // Elements after the last wanted pair are ignored.
  for (size_t i = 0; i < count; ++i) intervals[i] = {array.GetFixed(2 * i), array.GetFixed(2 * i + 1)};
  return intervals;
}

Intervals ReadDomain(AppContext& ctx, const store::Dictionary& function) {
  const store::Array domain = function.GetArray("Domain");
  return ReadIntervals(ctx, domain, CountIntervals(ctx, domain));
}

Intervals ReadRange(AppContext& ctx, const store::Dictionary& function) {
  const Optional<store::Array> array = function.GetOptionalArray("Range");
  if (!array) return Intervals(ctx);
  Intervals range = ReadIntervals(ctx, *array, CountIntervals(ctx, *array));
  // Clip needs ascending bounds: with 5..2 it would return 2 for every x. Equal bounds pass.
  for (const Interval& interval : range) Require(ctx, interval.from <= interval.to);
  return range;
}

}  // namespace qv::pdf::content
