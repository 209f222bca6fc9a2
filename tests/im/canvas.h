#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "im/inverse_mapping.h"
#include "im/mark.h"
#include "support/test_context.h"

namespace qv::im {

inline void PrintTo(DeviceColor color, std::ostream* out) {
  *out << "rgb(" << +color.red << ", " << +color.green << ", " << +color.blue << ")";
}

inline constexpr DeviceColor kBlack{};

inline Matrix RealMatrix(double a, double b, double c, double d, double e = 0, double f = 0) {
  return {RoundToFixed(a), RoundToFixed(b), RoundToFixed(c),
          RoundToFixed(d), RoundToFixed(e), RoundToFixed(f)};
}

inline void ForEachPixel(const IntRect& area, const std::function<void(int32_t x, int32_t y)>& visit) {
  for (int32_t y = area.y0; y < area.y1 && !testing::Test::HasFailure(); ++y) {
    for (int32_t x = area.x0; x < area.x1 && !testing::Test::HasFailure(); ++x) visit(x, y);
  }
}

/// A group with its pixels: a white page, or nothing at all for any other layout.
class Canvas {
 public:
  Canvas(AppContext& ctx, const IntRect& bounds) : Canvas(ctx, bounds, kPageLayout, PageBackdrop()) {}
  Canvas(AppContext& ctx, const IntRect& bounds, const PixelBufferLayout& layout,
         const TransparencyBackdrop& backdrop = IsolatedBackdrop())
      : heap_(ctx), buffer_(ctx, heap_, bounds, layout), group_(ctx, heap_, bounds, buffer_, backdrop) {}

  TransparencyGroup& Group() { return group_; }
  const PlaneSet& Planes() const { return buffer_.ReadPlanes(); }
  ClipRegion Everywhere() const { return ClipRegion::InitFromRect(group_.Bounds()); }
  DeviceColor ColorAt(int32_t x, int32_t y) const { return DeviceColor::At(Planes().Color(), x, y); }

  /// Paints a colour source wherever it has any.
  void Flood(PlaneWalkerGroup& walkers, RasterPainter& source) {
    PaintComposition(group_, walkers, Everywhere(),
                     {MakeFullCoveragePainter(), MakeFullCoveragePainter(), source});
  }

 private:
  TransientHeap heap_;
  PixelBuffer buffer_;
  TransparencyGroup group_;
};

/// Coverage from a function, in runs of empty, full and partial pixels, as a path would give it.
class FunctionPainter final : public RasterPainter {
 public:
  using Function = uint8_t (*)(int32_t x, int32_t y);

  FunctionPainter(PlaneWalkerGroup& walkers, const IntRect& bounds, Function coverage)
      : RasterPainter(walkers),
        coverage_(coverage),
        row_{walkers.Heap().NewArray<uint8_t>(bounds.Width()).data(), bounds.x0, 0, MaskLayout()} {
    SetBounds(bounds);
  }

  void SetRow(int32_t y) override { y_ = y; }

  void SetX(int32_t x) override {
    int32_t end = x + 1;
    while (end < Bounds().x1 && &PlanesAt(end) == &PlanesAt(x)) ++end;
    SetSpan(PlanesAt(x), end);
  }

  void Produce(PixelRun run) override {
    for (int32_t x = run.x0; x < run.x1; ++x) *row_.At(x, run.y) = coverage_(x, run.y);
  }

 private:
  const PlaneSet& PlanesAt(int32_t x) const {
    const uint8_t value = coverage_(x, y_);
    return value == 0 ? kEmptyPlanes : value == kFullSample ? kFullPlanes : partial_;
  }

  Function coverage_;
  PlaneDescriptor row_;
  PlaneSet partial_{&row_};
  int32_t y_ = 0;
};

/// Repeatable bytes without a pattern.
inline uint8_t Noise(int32_t x, int32_t y, uint32_t seed = 0) {
  const uint32_t mixed =
      (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ (seed * 83492791u);
  return static_cast<uint8_t>(((mixed ^ mixed >> 13) * 2654435761u) >> 24);
}

/// Gives a test a context, and walkers over an arena that is released at its end.
class PixelTest : public testing::Test {
 protected:
  test::TestContext ctx;
  TransientHeap heap{ctx};
  PlaneWalkerGroup walkers{ctx, heap};
};

}  // namespace qv::im
