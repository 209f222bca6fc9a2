#include "fonts/design_space.h"

#include <cmath>
#include <optional>

namespace qv::fonts::substitution {
namespace {

// The weight is found from the advance, which it changes little, so the equations need more than 16.16.
struct DesignPoint {
  double u;
  double v;
};

/// A quantity over the design space.
struct Bilinear {
  explicit Bilinear(const resources::PerMaster<Fixed16_16>& q)
      : base(q[0].ToDouble()),
        by_u((q[1] - q[0]).ToDouble()),
        by_v((q[2] - q[0]).ToDouble()),
        by_uv((q[3] + q[0] - q[1] - q[2]).ToDouble()) {}

  double At(DesignPoint p) const { return base + p.u * by_u + p.v * by_v + p.u * p.v * by_uv; }

  double base;
  double by_u;
  double by_v;
  double by_uv;
};

/// The real roots of a·x² + b·x + c, the larger first.
class Roots {
 public:
  Roots(double a, double b, double c) {
    if (a == 0) {
      if (b != 0) roots_[count_++] = -c / b;
      return;
    }
    const double middle = -b / a / 2;
    const double discriminant = middle * middle - c / a;
    if (discriminant >= 0) roots_[count_++] = middle + std::sqrt(discriminant);
    if (discriminant > 0) roots_[count_++] = middle - std::sqrt(discriminant);
  }

  const double* begin() const { return roots_; }
  const double* end() const { return roots_ + count_; }

 private:
  double roots_[2];
  size_t count_ = 0;
};

/// The corners of where a glyph may be blended, the first repeated at the end.
using Region = std::array<DesignPoint, 9>;

Region RegionOf(const resources::GlyphExtension& extension) {
  const auto r = [&](size_t index) { return extension[index] / 1024.0; };
  return {{{-r(0), 0},
           {-r(1), 1},
           {0, 1 + r(7)},
           {1, 1 + r(6)},
           {1 + r(2), 1},
           {1 + r(3), 0},
           {1, -r(5)},
           {0, -r(4)},
           {-r(0), 0}}};
}

/// A point on an edge may count as outside: the search along the edges then finds it.
bool Contains(const Region& region, DesignPoint point) {
  bool inside = false;
  for (size_t i = 1; i < region.size(); ++i) {
    const DesignPoint p = region[i - 1], q = region[i];
    if ((p.v > point.v) == (q.v > point.v)) continue;
    if (point.u < p.u + (point.v - p.v) * (q.u - p.u) / (q.v - p.v)) inside = !inside;
  }
  return inside;
}

class Solver {
 public:
  Solver(const DesignSpace& space, double stem, double advance)
      : stem_(space.stems), advance_(space.advances), region_(RegionOf(space.extension)) {
    stem_.base -= stem;
    advance_.base -= advance;
  }

  /// Where stem and advance are both as wanted.
  std::optional<DesignPoint> Exact() const {
    const Bilinear &s = stem_, &w = advance_;
    for (const double v : Roots(s.by_v * w.by_uv - s.by_uv * w.by_v,
                                s.base * w.by_uv + s.by_v * w.by_u - s.by_u * w.by_v - s.by_uv * w.base,
                                s.base * w.by_u - s.by_u * w.base)) {
      const double divisor = w.by_u + v * w.by_uv;
      if (divisor == 0) continue;
      const DesignPoint point = {-(w.base + v * w.by_v) / divisor, v};
      if (Contains(region_, point)) return point;
    }
    return std::nullopt;
  }

  /// Of the points on the region's edge that have the stem, the one with the best advance.
  std::optional<DesignPoint> OnEdge() const {
    std::optional<DesignPoint> best;
    for (size_t i = 1; i < region_.size(); ++i) {
      const DesignPoint p = region_[i - 1];
      const double du = region_[i].u - p.u, dv = region_[i].v - p.v;
      const double slope = stem_.by_u * du + stem_.by_v * dv + stem_.by_uv * (p.u * dv + p.v * du);
      for (const double t : Roots(stem_.by_uv * du * dv, slope, stem_.At(p))) {
        const DesignPoint point = {p.u + t * du, p.v + t * dv};
        if (t >= 0 && t <= 1 && (!best || IsNoWorse(advance_, point, *best))) best = point;
      }
    }
    return best;
  }

  /// The corner with the best stem.
  DesignPoint AtCorner() const {
    DesignPoint best = region_.front();
    for (const DesignPoint corner : std::span(region_).first(region_.size() - 1)) {
      if (IsNoWorse(stem_, corner, best)) best = corner;
    }
    return best;
  }

  double ExcessAdvance(DesignPoint point) const { return advance_.At(point); }

 private:
  static bool IsNoWorse(const Bilinear& error, DesignPoint a, DesignPoint b) {
    return std::abs(error.At(a)) <= std::abs(error.At(b));
  }

  /// Each less its wanted value.
  Bilinear stem_;
  Bilinear advance_;
  Region region_;
};

parsers::BlendWeights WeightsAt(DesignPoint point) {
  const Fixed16_16 u = Fixed16_16::FromDouble(point.u), v = Fixed16_16::FromDouble(point.v);
  const Fixed16_16 w1 = u * (1_fx - v), w2 = (1_fx - u) * v, w3 = u * v;
  return {1_fx - w1 - w2 - w3, w1, w2, w3};
}

}  // namespace

GlyphFit FitGlyph(const DesignSpace& space, int32_t stem, int32_t advance) {
  const Solver solver(space, stem, advance);
  if (const std::optional<DesignPoint> exact = solver.Exact()) return {WeightsAt(*exact), 1_fx};

  const DesignPoint point = solver.OnEdge().value_or(solver.AtCorner());
  const double excess = solver.ExcessAdvance(point);
  return {WeightsAt(point), excess > 0 ? Fixed16_16::FromDouble(advance / (advance + excess)) : 1_fx};
}

}  // namespace qv::fonts::substitution
