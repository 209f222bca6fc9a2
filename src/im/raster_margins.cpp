#include "im/raster_margins.h"

#include <algorithm>

#include "color/signal_traits.h"
#include "im/pixel_arithmetic.h"

namespace qv::im {
namespace {

/// How a column or row of the margin is mixed from two of the picture's, counted from its first.
struct Mix {
  int32_t first = 0;
  uint8_t first_weight = 0;
  int32_t second = 0;
  uint8_t second_weight = 0;
};

/// Fills the columns left and right of `picture`. mix_for takes a column counted from the picture's first.
template <typename MixFor>
void ExtendColumns(const PlaneDescriptor& plane, const IntRect& bounds, const IntRect& picture,
                   MixFor mix_for) {
  for (int32_t x = bounds.x0; x < bounds.x1; ++x) {
    if (x >= picture.x0 && x < picture.x1) continue;
    const Mix mix = mix_for(x - picture.x0);
    for (int32_t channel = 0; channel < plane.layout.StoredChannels(); ++channel) {
      const PlaneDescriptor samples = plane.Channel(channel);
      for (int32_t y = picture.y0; y < picture.y1; ++y) {
        *samples.At(x, y) = DivideBy255(*samples.At(picture.x0 + mix.first, y) * mix.first_weight +
                                        *samples.At(picture.x0 + mix.second, y) * mix.second_weight);
      }
    }
  }
}

/// Columns first; then rows, whole, as the columns of the transposed raster.
template <typename MixForColumn, typename MixForRow>
void Extend(const SourceRaster& raster, const IntRect& picture, MixForColumn mix_for_column,
            MixForRow mix_for_row) {
  const IntRect& bounds = raster.bounds;
  ExtendColumns(raster.plane, bounds, picture, mix_for_column);

  PlaneDescriptor transposed = raster.plane;
  std::swap(transposed.origin_x, transposed.origin_y);
  std::swap(transposed.layout.pixel_stride, transposed.layout.row_stride);
  ExtendColumns(transposed, {bounds.y0, bounds.x0, bounds.y1, bounds.x1},
                {picture.y0, bounds.x0, picture.y1, bounds.x1}, mix_for_row);
}

auto Nearest(int32_t size) {
  return [size](int32_t at) { return Mix{std::clamp(at, 0, size - 1), kFullSample}; };
}

/// A step need not be whole, so a pixel may overlap two of one tile, or the last of one and the first of the
/// next. Each weighs as much as it overlaps.
auto Tiled(int32_t size, Fixed16_16 step) {
  return [size, step](int32_t at) {
    const int64_t phase = int64_t{at} * Fixed16_16::kOneRaw % step.raw;
    const Fixed16_16 position =
        Fixed16_16::FromRaw(static_cast<int32_t>(phase < 0 ? phase + step.raw : phase));
    const int32_t pixel = position.Floor();
    const uint8_t fraction = ByteFromFixed(position.Fraction());
    if (pixel + 1 < size) return Mix{pixel, Complement(fraction), pixel + 1, fraction};
    const uint8_t next_tile = ByteFromFixed(ClampToUnit(position - step + 1_fx));
    return Mix{size - 1, pixel < size ? Complement(fraction) : uint8_t{0}, 0, next_tile};
  };
}

}  // namespace

void ExtendRasterEdges(const SourceRaster& raster, const IntRect& picture) {
  Extend(raster, picture, Nearest(picture.Width()), Nearest(picture.Height()));
}

void ExtendCellByTiling(const SourceRaster& raster, const IntRect& cell, FixedPoint step) {
  Extend(raster, cell, Tiled(cell.Width(), step.x), Tiled(cell.Height(), step.y));
}

}  // namespace qv::im
