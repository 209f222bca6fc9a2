#include "pdf/render/tiling_pattern.h"

#include <cmath>

#include "pdf/render/placed_path.h"

namespace qv::pdf::render {
namespace {

constexpr int32_t kColoredPaintType = 1;
constexpr int32_t kUncoloredPaintType = 2;
constexpr int32_t kLastTilingType = 3;

int64_t Magnitude(WideFixed v) { return v.raw < 0 ? -v.raw : v.raw; }

/// The frame in which the box and the steps fit 16.16: none for a pattern whose numbers fit already. A larger
/// pattern is scaled down by the least power of two that takes them within `PathFrame::kReach`, unless that
/// would take the matrix beyond 16.16, and a box beyond 16.16 moves to its corner, on whole multiples of
/// the scale, so that the scale rounds every box alike.
PathFrame FrameOf(const Rect<WideFixed>& box, WidePoint step, const WideMatrix& matrix) {
  const bool box_fits = box.x0.FitsFixed() && box.y0.FitsFixed() && box.x1.FitsFixed() && box.y1.FitsFixed();
  const int64_t size = std::max(
      {Magnitude(box.x1 - box.x0), Magnitude(box.y1 - box.y0), Magnitude(step.x), Magnitude(step.y)});
  if (box_fits && size <= kSaturatedMax) return {};

  int shift = 0;
  if (size > kSaturatedMax) {
    while ((size >> shift) >= PathFrame::kReach) ++shift;
  }
  while (shift > 0 && !matrix.LinearPartFits(shift)) --shift;
  if (box_fits) return {.shift = static_cast<uint8_t>(shift)};
  const int64_t unit = WideFixed::kOneRaw << shift;
  const auto corner = [unit](WideFixed v) {
    return WideFixed::FromRaw(v.raw - (v.raw % unit + unit) % unit);
  };
  return {{corner(box.x0), corner(box.y0)}, static_cast<uint8_t>(shift)};
}

}  // namespace

TilingPlacement ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix,
                                  const IntRect& clip) {
  AppContext& ctx = pattern.Context();
  const int32_t paint_type = pattern.GetInteger("PaintType");
  Require(ctx, paint_type == kColoredPaintType || paint_type == kUncoloredPaintType);
  const int32_t tiling_type = pattern.GetInteger("TilingType");
  Require(ctx, tiling_type >= 1 && tiling_type <= kLastTilingType);
  const Rect<WideFixed> box = pattern.GetArray("BBox").ToWideRectangle();
  const WidePoint step = {pattern.GetWide("XStep"), pattern.GetWide("YStep")};
  Require(ctx, step.x != WideFixed() && step.y != WideFixed());

  // Moving by whole units changes no number's fraction, so a box far away repeats exactly as its near twin,
  // and scaling by a power of two changes none of the digits that 16.16 keeps of a large one.
  const PathFrame content = FrameOf(box, step, matrix);
  const auto framed = [&content](WideFixed v, WideFixed origin) {
    return WideFixed::FromRaw((v - origin).raw >> content.shift).Narrow();
  };
  const WideMatrix placed = content.Apply(matrix);
  im::TilingPattern geometry = {.bbox = {framed(box.x0, content.origin.x), framed(box.y0, content.origin.y),
                                         framed(box.x1, content.origin.x), framed(box.y1, content.origin.y)},
                                .step = {framed(step.x, {}), framed(step.y, {})},
                                .matrix = placed.Narrow(),
                                .uncolored = paint_type == kUncoloredPaintType};
  if (!placed.FitsFixed()) {
    const Point<double> middle = PointAtMiddle(placed, clip);
    const auto steps = [](double at, Fixed16_16 step) {
      return WideFixed::FromDouble(std::round(at / step.ToDouble())) * WideFixed::From(step);
    };
    const WidePoint lattice = {steps(middle.x, geometry.step.x), steps(middle.y, geometry.step.y)};
    geometry.matrix = TranslatedMatrix(lattice, placed).Narrow();
  }
  return {geometry, content};
}

}  // namespace qv::pdf::render
