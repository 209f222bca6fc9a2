// The painters of images: a sampler's rows as planes, weighed by a mask and by the image's outline.
#pragma once

#include "im/clip_region.h"
#include "im/image_placement.h"
#include "im/image_sampler.h"
#include "im/raster_painter.h"
#include "im/transparency_group.h"

namespace qv::im {

/// Presents the output of a sampler as planes.
class ImageSamplerRasterPainter final : public RasterPainter {
 public:
  /// What the sampler's channels mean.
  enum class Channels {
    Color,            ///< Opaque colour.
    Mask,             ///< Shape and opacity alike.
    OpacityAndColor,  ///< Opacity, and then premultiplied colour.
  };

  ImageSamplerRasterPainter(base_image_sampler& sampler, Channels channels);

  void Produce(PixelRun run) override { sampler_.SampleSpan(run); }

 private:
  base_image_sampler& sampler_;
  PlaneDescriptor alpha_;
  PlaneDescriptor color_;
  PlaneSet planes_;
};

/// The samples that a placement asked for.
struct DecodedImage {
  const ImagePlacement& placement;

  /// Over placement.ReducedSamples(), in ImageLayout(3) for an image and in ImageLayout(1) for a mask.
  const PixelBuffer& samples;

  /// The part of the samples that the data filled. Where an image's data stops short, the rest is left
  /// unpainted.
  IntRect filled = samples.Bounds();

  bool IsCut() const { return filled != samples.Bounds(); }
};

/// The coverage of a stencil mask within `band`: its samples, times its anti-aliased outline. The samples
/// must outlive the painter.
RasterPainter& ComposeImagePainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                   const DecodedImage& stencil);

/// Paints an image as one mark at a constant alpha, with the samples of `mask`, if there is one, as its
/// opacity too. Returns a rectangle that holds all that may have changed.
IntRect ComposeImageMaskPainter(AppContext& ctx, TransparencyGroup& group, const ClipRegion& clip,
                                const DecodedImage& image, const DecodedImage* mask, Fixed16_16 alpha = 1_fx);

}  // namespace qv::im
