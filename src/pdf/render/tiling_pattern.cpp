#include "pdf/render/tiling_pattern.h"

#include <cmath>

#include "pdf/render/placed_path.h"

namespace qv::pdf::render {
namespace {

constexpr int32_t kColoredPaintType = 1;
constexpr int32_t kUncoloredPaintType = 2;
constexpr int32_t kLastTilingType = 3;

}  // namespace

TilingPlacement ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix, const IntRect& clip) {
  AppContext& ctx = pattern.Context();
  const int32_t paint_type = pattern.GetInteger("PaintType");
  Require(ctx, paint_type == kColoredPaintType || paint_type == kUncoloredPaintType);
  const int32_t tiling_type = pattern.GetInteger("TilingType");
  Require(ctx, tiling_type >= 1 && tiling_type <= kLastTilingType);

  // Moving by whole units changes no number's fraction, so a box far away repeats exactly as its near twin.
  const Rect<WideFixed> box = pattern.GetArray("BBox").ToWideRectangle();
  const bool box_fits = box.x0.FitsFixed() && box.y0.FitsFixed() && box.x1.FitsFixed() && box.y1.FitsFixed();
  const WidePoint origin = box_fits ? WidePoint{} : WidePoint{box.x0.Whole(), box.y0.Whole()};
  const WideMatrix placed = TranslatedMatrix(origin, matrix);
  im::TilingPattern geometry = {
      .bbox = {(box.x0 - origin.x).Narrow(), (box.y0 - origin.y).Narrow(), (box.x1 - origin.x).Narrow(),
               (box.y1 - origin.y).Narrow()},
      .step = {pattern.GetFixed("XStep"), pattern.GetFixed("YStep")},
      .matrix = placed.Narrow(),
      .uncolored = paint_type == kUncoloredPaintType};
  Require(ctx, geometry.step.x != 0_fx && geometry.step.y != 0_fx);
  if (!placed.FitsFixed()) {
    const Point<double> middle = PointAtMiddle(placed, clip);
    const auto steps = [](double at, Fixed16_16 step) {
      return WideFixed::FromDouble(std::round(at / step.ToDouble())) * WideFixed::From(step);
    };
    const WidePoint lattice = {steps(middle.x, geometry.step.x), steps(middle.y, geometry.step.y)};
    geometry.matrix = TranslatedMatrix(lattice, placed).Narrow();
  }
  return {geometry, origin};
}

}  // namespace qv::pdf::render
