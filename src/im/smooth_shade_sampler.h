#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "im/inverse_mapping.h"
#include "im/shading.h"
#include "runtime/vectorize.h"

namespace qv::im {

/// The base of the shading painters: a table of colours, a row to put them in, and the three kinds of run.
///
/// A subclass classifies the current pixel in SetX, finds how far the row goes before it crosses one of the
/// shading's boundaries, and calls one of the Set functions. Only a gradient has to be produced.
class SmoothShadeSampler : public RasterPainter {
 public:
  void SetRow(int32_t y) final { row_ = y; }

 protected:
  enum class End { Start, Finish };

  SmoothShadeSampler(PlaneWalkerGroup& walkers, const IntRect& band, const SmoothShade& shade);
  ~SmoothShadeSampler() = default;

  /// In shading space, the centre of a pixel of the current row, and the way from one to the next.
  Vector2 PointAt(int32_t x) const { return inverse_.MapPixelCentre(x, row_); }
  Vector2 Step() const { return inverse_.PerColumn(); }

  bool Extends(End end) const { return end == End::Start ? extend_start_ : extend_end_; }

  /// The end of a run from x, given the number of pixels, not necessarily whole, to the next boundary.
  static int32_t RunEnd(int32_t x, double pixels_to_boundary);

  void SetGradient(int32_t run_end) { SetSpan(gradient_planes_, run_end); }
  bool IsGradient() const { return &Planes() == &gradient_planes_; }

  /// The colour of that end, if the shading extends beyond it; else as SetOutside.
  void SetBeyond(End end, int32_t run_end);

  /// The background, if there is one; else nothing.
  void SetOutside(int32_t run_end);

  /// Produces a gradient. position(x) tells how far, from 0 to 1, a column is along the shading. It must not
  /// count from the start of the run, or its rounding would show where strips meet.
  template <typename Position>
  void FillGradient(PixelRun run, Position position) {
    const std::span<int32_t> indices = indices_.first(run.Length());
    ComputeIndices(indices, run.x0, position);
    LookUpColors(indices, run);
  }

 private:
  static constexpr int32_t kSegments = 256;

  /// An LERGB pixel, padded so that it can be copied as one word.
  using Entry = std::array<uint8_t, kRGBChannels + 1>;

  template <typename Position>
  QV_VECTORIZED static void ComputeIndices(std::span<int32_t> indices, int32_t x0, Position position) {
    const auto count = static_cast<int32_t>(indices.size());
    for (int32_t i = 0; i < count; ++i) {
      // In this order, the comparisons also turn not-a-number into 0.
      const double index = std::min<double>(std::max(0.0, position(x0 + i) * kSegments + 0.5), kSegments);
      indices[i] = static_cast<int32_t>(index);
    }
  }

  void BuildColorTable(AppContext& ctx, const SmoothShade& shade);
  void LookUpColors(std::span<const int32_t> indices, PixelRun run) const;
  void SetSolid(Entry& color, int32_t run_end);

  const InverseMapping inverse_;
  const bool extend_start_;
  const bool extend_end_;
  std::array<Entry, kSegments + 1> colors_;
  std::optional<Entry> background_;
  std::span<int32_t> indices_;
  PlaneDescriptor gradient_;
  PlaneDescriptor solid_{.layout = LERGBLayout(0)};
  const PlaneSet gradient_planes_{&kFullPlane, &kFullPlane, &gradient_};
  const PlaneSet solid_planes_{&kFullPlane, &kFullPlane, &solid_};
  int32_t row_ = 0;
};

/// Whether a sampler can be built for the shading, and would have anything to do.
bool CanSample(const SmoothShade& shade, const IntRect& band);

/// `sampler`, limited to the shading's box if that has one.
RasterPainter& LimitToBBox(PlaneWalkerGroup& walkers, const SmoothShade& shade, RasterPainter& sampler);

}  // namespace qv::im
