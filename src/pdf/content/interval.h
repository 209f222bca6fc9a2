#pragma once

#include <algorithm>

#include "pdf/store/object.h"
#include "runtime/fixed.h"
#include "runtime/memory_buffer.h"

namespace qv::pdf::content {

/// One pair of a function's Domain, Range, Encode or Decode array. Except in a Range it may run backwards.
struct Interval {
  Fixed16_16 Clip(Fixed16_16 x) const { return std::min(std::max(x, from), to); }

  /// The point that lies `fraction` of the way along.
  Fixed16_16 At(Fixed16_16 fraction) const {
    return Fixed16_16::FromRaw(Saturate32(from.raw + (fraction.raw * Length() >> Fixed16_16::kFractionBits)));
  }

  /// Carries a point of this interval over to the same place in `target`. An empty interval leaves it alone.
  Fixed16_16 MapTo(const Interval& target, Fixed16_16 x) const;

  int64_t Length() const { return int64_t{to.raw} - from.raw; }

  Fixed16_16 from;
  Fixed16_16 to;
};

using Intervals = MemoryBuffer<Interval>;

/// The number of pairs in an array. Raises `Malformed` when one is left incomplete.
size_t CountIntervals(AppContext& ctx, const store::Array& array);

/// The first `count` pairs of an array. Raises `Malformed` when it has fewer.
Intervals ReadIntervals(AppContext& ctx, const store::Array& array, size_t count);

/// A function's Domain.
Intervals ReadDomain(AppContext& ctx, const store::Dictionary& function);

/// A function's Range, whose pairs must ascend; empty when it has none.
Intervals ReadRange(AppContext& ctx, const store::Dictionary& function);

}  // namespace qv::pdf::content
