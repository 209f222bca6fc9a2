#include "im/pattern_cell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "im/inverse_mapping.h"

namespace qv::im {
namespace {

constexpr double kOversampling = 2;
constexpr int32_t kMinRasterSide = 8;
constexpr int32_t kMaxRasterSide = 0x7FFF;
constexpr int64_t kMaxRasterBytes = 200'000;
constexpr double kMaxLatticeIndex = 0x7FFF;

/// Keeps rounding from adding a row of cells that merely touch the area.
constexpr double kTouching = 1e-4;

int32_t RasterSide(double device_size) {
  return std::clamp(TruncateToInt32(std::ceil(device_size * kOversampling)), kMinRasterSide, kMaxRasterSide);
}

/// `m`, after a translation by `offset`.
Matrix Translated(const Matrix& m, Vector2 offset) {
  return {m.a,
          m.b,
          m.c,
          m.d,
          RoundToFixed(m.e.ToDouble() + DotProduct(offset, Vector2::From({m.a, m.c}))),
          RoundToFixed(m.f.ToDouble() + DotProduct(offset, Vector2::From({m.b, m.d})))};
}

struct Extent {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void Include(double value) { *this = {std::min(low, value), std::max(high, value)}; }
};

/// Calls visit(offset) for each multiple of `step` that moves `cell` to where it overlaps `area`, in the
/// direction of the step.
template <typename Visitor>
void LatticeStep(Extent area, Extent cell, Fixed16_16 step, Visitor visit) {
  const double size = std::abs(step.ToDouble());
  const auto index = [](double value) {
    return TruncateToInt32(std::clamp(value, -kMaxLatticeIndex, kMaxLatticeIndex));
  };
  // Less than the steps in which a cell overlaps the area, for a cell far smaller than its step.
  const double touching =
      kTouching * std::clamp((area.high - area.low + cell.high - cell.low) / size, 0.0, 1.0);
  const int32_t first = index(std::floor((area.low - cell.high) / size + touching) + 1);
  const int32_t end = index(std::ceil((area.high - cell.low) / size - touching));
  for (int32_t i = 0; i < end - first; ++i) visit(size * (step > 0_fx ? first + i : end - 1 - i));
}

/// The extent in x of the part of a convex quadrilateral that lies within `rows`.
Extent ColumnsWithin(const Quad& quad, Extent rows) {
  Extent columns;
  for (size_t to = 0, from = quad.x.size() - 1; to < quad.x.size(); from = to++) {
    const auto [top, bottom] = std::minmax(quad.y[from], quad.y[to]);
    if (top == bottom || top > rows.high || bottom < rows.low) continue;
    const double slope = (quad.x[to] - quad.x[from]) / (quad.y[to] - quad.y[from]);
    for (const double y : {std::max(top, rows.low), std::min(bottom, rows.high)}) {
      columns.Include(quad.x[from] + (y - quad.y[from]) * slope);
    }
  }
  return columns;
}

}  // namespace

bool TilingPattern::IsDegenerate() const {
  // The determinant of a small scale has no digits left in 16.16, and need not: only whether it is zero
  // counts.
  return bbox.IsEmpty() || step.x == 0_fx || step.y == 0_fx ||
         int64_t{matrix.a.raw} * matrix.d.raw == int64_t{matrix.b.raw} * matrix.c.raw ||
         !TryMatrixInverse(matrix);
}

std::optional<PatternCell> PlanPatternCell(const TilingPattern& pattern) {
  const Matrix& m = pattern.matrix;
  const Vector2 step = Vector2::From({Abs(pattern.step.x), Abs(pattern.step.y)});
  const Vector2 corner = Vector2::From({pattern.bbox.x0, pattern.bbox.y0});
  const Vector2 box = Vector2::From({pattern.bbox.x1, pattern.bbox.y1}) - corner;
  const Vector2 drawn{std::min(box.x, step.x), std::min(box.y, step.y)};

  // A skewed cell gets the sides of a rectangle of its area.
  const Vector2 x_axis = Vector2::From({m.a, m.b});
  const Vector2 y_axis = Vector2::From({m.c, m.d});
  const Vector2 scale{x_axis.Length(), y_axis.Length()};
  const double skew = std::sqrt(std::abs(CrossProduct(x_axis, y_axis)) / (scale.x * scale.y));
  const int32_t width = RasterSide(scale.x * drawn.x * skew);
  const int32_t height = RasterSide(scale.y * drawn.y * skew);
  const int64_t channels = pattern.Layout().storage_channels;
  if (int64_t{width} * height > (kMaxRasterBytes + channels - 1) / channels) return std::nullopt;

  const Vector2 density{width / drawn.x, height / drawn.y};
  const Matrix origin = Translated(m, corner);
  return PatternCell{
      .bounds = {0, 0, width, height},
      .step = {RoundToFixed(step.x * density.x), RoundToFixed(step.y * density.y)},
      .to_raster = Translated(Matrix::Scale(RoundToFixed(density.x), RoundToFixed(density.y)), -corner),
      .to_device = {RoundToFixed(x_axis.x / density.x), RoundToFixed(x_axis.y / density.x),
                    RoundToFixed(y_axis.x / density.y), RoundToFixed(y_axis.y / density.y), origin.e,
                    origin.f}};
}

void ForEachLatticeCell(const TilingPattern& pattern, const Matrix& matrix, const IntRect& area,
                        FunctionRef<void(const Matrix&)> visit) {
  const Quad quad = InverseMapping(matrix).MapCorners(area);
  const Extent box_x{pattern.bbox.x0.ToDouble(), pattern.bbox.x1.ToDouble()};
  const Extent box_y{pattern.bbox.y0.ToDouble(), pattern.bbox.y1.ToDouble()};
  const auto [top, bottom] = std::ranges::minmax(quad.y);
  LatticeStep({top, bottom}, box_y, pattern.step.y, [&](double dy) {
    LatticeStep(ColumnsWithin(quad, {box_y.low + dy, box_y.high + dy}), box_x, pattern.step.x,
                [&](double dx) {
                  visit(Translated(matrix, {dx, dy}));
                });
  });
}

}  // namespace qv::im
