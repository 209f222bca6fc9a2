#include "pdf/render/tiling_pattern.h"

#include <cmath>

#include "pdf/render/placed_path.h"

namespace qv::pdf::render {
namespace {

constexpr int32_t kColoredPaintType = 1;
constexpr int32_t kUncoloredPaintType = 2;
constexpr int32_t kLastTilingType = 3;

}  // namespace

im::TilingPattern ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix, const IntRect& clip) {
  AppContext& ctx = pattern.Context();
  const int32_t paint_type = pattern.GetInteger("PaintType");
  Require(ctx, paint_type == kColoredPaintType || paint_type == kUncoloredPaintType);
  const int32_t tiling_type = pattern.GetInteger("TilingType");
  Require(ctx, tiling_type >= 1 && tiling_type <= kLastTilingType);

  im::TilingPattern geometry = {.bbox = pattern.GetArray("BBox").ToRectangle(),
                                .step = {pattern.GetFixed("XStep"), pattern.GetFixed("YStep")},
                                .matrix = matrix.Narrow(),
                                .uncolored = paint_type == kUncoloredPaintType};
  Require(ctx, geometry.step.x != 0_fx && geometry.step.y != 0_fx);
  if (!matrix.FitsFixed()) {
    const Point<double> middle = PointAtMiddle(matrix, clip);
    const auto steps = [](double at, Fixed16_16 step) {
      return WideFixed::FromDouble(std::round(at / step.ToDouble())) * WideFixed::From(step);
    };
    const WidePoint lattice = {steps(middle.x, geometry.step.x), steps(middle.y, geometry.step.y)};
    geometry.matrix = TranslatedMatrix(lattice, matrix).Narrow();
  }
  return geometry;
}

}  // namespace qv::pdf::render
