// The base of the image samplers, which turn a raster into device rows under any matrix, and their choice.
#pragma once

#include <cstdint>
#include <optional>

#include "im/filter_kernels.h"
#include "im/pixel_buffer.h"
#include "im/sample_axis.h"
#include "runtime/matrix.h"

namespace qv::im {

/// Stored pixels, with all their channels in one plane.
struct SourceRaster {
  SourceRaster(const PlaneDescriptor& plane, const IntRect& bounds) : plane(plane), bounds(bounds) {}
  SourceRaster(const PixelBuffer& buffer) : SourceRaster(buffer.Raster(), buffer.Bounds()) {}

  PlaneDescriptor plane;
  IntRect bounds;
};

struct SamplerRequest {
  Matrix matrix;        ///< From the raster's pixels to the device's.
  SourceRaster raster;  ///< Must outlive the sampler.
  IntRect source;       ///< The picture within the raster; the rest is margin, which filters may reach into.
  IntRect clip;         ///< The device pixels that may be asked for.

  /// Where the picture ends on the device, if not at the box around the mapped `source`.
  std::optional<IntRect> device_bounds;

  /// Repeats the picture over the whole clip, at these distances in the raster's pixels.
  std::optional<FixedPoint> tile_step;
};

/// What a sample that falls outside the picture sees.
enum class OutsideSource { Margin, Edge };

/// Turns a raster into rows of device pixels under any matrix, sampling at pixel centres. It never reads
/// outside the raster. Samplers live in the arena that their factory was given.
class base_image_sampler {
 public:
  base_image_sampler(const base_image_sampler&) = delete;
  base_image_sampler& operator=(const base_image_sampler&) = delete;

  /// The device pixels that can be sampled. It is empty for an empty picture.
  const IntRect& Bounds() const { return output_.Bounds(); }

  /// The one row that receives the samples. It has the raster's channels, but a layout of its own.
  const PlaneDescriptor& Output() const { return output_.Raster(); }

  /// Samples as much of the run as lies within the bounds.
  void SampleSpan(PixelRun run);

 protected:
  /// Sample positions are held to `reach`, a part of the raster.
  base_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                     const IntRect& reach);
  ~base_image_sampler() = default;

  /// The run is not empty, and within the bounds.
  virtual void SampleRow(PixelRun run) = 0;

  /// Whether a device column keeps to one source column, and a device row to one source row.
  bool IsUpright() const { return is_upright_; }

  const SourceRaster raster_;
  const SampleAxis x_axis_;
  const SampleAxis y_axis_;

 private:
  PixelBuffer output_;
  bool is_upright_;
};

/// A filtering sampler if the raster is planar or has one channel, and is not too small for the kernel;
/// otherwise a nearest-neighbour one. The filter's scale is taken from the matrix. Raises `Malformed` if that
/// is singular.
base_image_sampler& MakeImageSampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                                     OutsideSource outside, FilterMode mode, CubicStyle style);

/// For the samples of an image: by area, if the matrix keeps the axes and reduces them, so that thin strokes
/// stay; otherwise as `MakeImageSampler` chooses, with a box filter.
base_image_sampler& MakePDFImageSampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request);

/// For the bitmap of a glyph, which fades into its blank margin.
inline base_image_sampler& MakeFontImageSampler(AppContext& ctx, TransientHeap& heap,
                                                const SamplerRequest& request) {
  return MakeImageSampler(ctx, heap, request, OutsideSource::Margin, FilterMode::Box, CubicStyle::Normal);
}

/// For a plain bitmap, such as the splash picture.
inline base_image_sampler& MakeVanilaImageSampler(AppContext& ctx, TransientHeap& heap,
                                                  const SamplerRequest& request) {
  return MakeImageSampler(ctx, heap, request, OutsideSource::Edge, FilterMode::Cubic16, CubicStyle::Normal);
}

/// For the cell of a pattern, whose margin has been filled by ExtendCellByTiling.
inline base_image_sampler& MakePatternImageSampler(AppContext& ctx, TransientHeap& heap,
                                                   const SamplerRequest& request) {
  return MakeImageSampler(ctx, heap, request, OutsideSource::Margin, FilterMode::Cubic16,
                          CubicStyle::BSpline);
}

/// The one scale that a filter is fitted to: the smaller of a reduction's two, else their mean.
Fixed16_16 SamplerScaleFromMatrix(const Matrix& matrix);

/// `source` with the margin that a filter of this mode reads at this scale.
IntRect SampledSourceRect(const IntRect& source, FilterMode mode, Fixed16_16 scale);

}  // namespace qv::im
