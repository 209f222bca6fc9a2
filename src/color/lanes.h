#pragma once

#include <cstdint>

#include "color/color_matrix.h"

namespace qv::color::color_detail {

/// Three components and a spare in one vector register. It asks for no more alignment than a float does,
/// since the heap gives less than a register's. `auto` and templates forget that, so spell the type out.
using Lanes [[gnu::vector_size(16), gnu::aligned(4)]] = float;
using IntegerLanes [[gnu::vector_size(16)]] = int32_t;

inline float ToFloat(Fixed16_16 value) { return static_cast<float>(value.ToDouble()); }
inline Lanes ToLanes(const Tristimulus& color) {
  return Lanes{ToFloat(color[0]), ToFloat(color[1]), ToFloat(color[2])};
}

/// Not-a-number gives 0 too.
inline Lanes AtLeastZero(Lanes lanes) { return lanes > 0.0f ? lanes : Lanes{}; }

/// A run of colour matrices as one, without the rounding and the clamping between them.
struct LaneMatrix {
  Lanes columns[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Lanes offset = {};

  /// Makes this the map that applies `next` afterwards.
  void Then(const ColorMatrix& next) {
    LaneMatrix second;
    for (size_t j = 0; j < 3; ++j) second.columns[j] = ToLanes(next.Column(j));
    for (size_t j = 0; j < 3; ++j) columns[j] = second.Apply(columns[j]);
    offset = second.Apply(offset) + ToLanes(next.offset);
  }

  Lanes Apply(Lanes color) const {
    return columns[0] * color[0] + columns[1] * color[1] + columns[2] * color[2] + offset;
  }
};

}  // namespace qv::color::color_detail
