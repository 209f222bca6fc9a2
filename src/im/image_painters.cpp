/*
 * Turns decoded samples and their placement into painters. An image becomes one mark: its outline
 * is the coverage, its alpha and mask samples the opacity, its own samples the colour. A stencil
 * yields a coverage painter alone, its samples times its outline. The painters of one call share a
 * band, which limits what their samplers may be asked for, and a sampler's row is computed only
 * when its painter is told to produce a run.
 */
#include "im/image_painters.h"

#include "im/bezier_raster_painter.h"
#include "im/compositions.h"
#include "im/mark.h"
#include "im/painters.h"
#include "im/raster_geometry.h"

namespace qv::im {
namespace {

using Channels = ImageSamplerRasterPainter::Channels;

RasterPainter& MakeSamplePainter(PlaneWalkerGroup& walkers, const IntRect& band, const DecodedImage& image,
                                 Channels channels) {
  const SamplerRequest request{image.placement.matrix, image.samples, image.filled, band};
  return walkers.New<ImageSamplerRasterPainter>(
      MakePDFImageSampler(walkers.Context(), walkers.Heap(), request), channels);
}

RasterPainter& MakeEdgePainter(PlaneWalkerGroup& walkers, const IntRect& band, const DecodedImage& image) {
  return MakeRectMaskPainter(walkers, band, image.placement.matrix, image.filled);
}

/// The anti-aliased outline of the image, less what its data or its mask's did not fill.
RasterPainter& MakeCoveragePainter(PlaneWalkerGroup& walkers, const IntRect& band, const DecodedImage& image,
                                   const DecodedImage* mask) {
  RasterPainter& edge = MakeEdgePainter(walkers, band, image);
  // An uncut mask adds no outline of its own. Where its edge runs along the image's, the product
  // would count that edge twice: a coverage of 128 would fall to 64.
  if (!mask || !mask->IsCut()) return edge;
  return ComposePainter(walkers, kShapeLayout, band, edge, MakeEdgePainter(walkers, band, *mask));
}

/// The opacity of an image: its alpha, times its mask's samples where it has one. Only the opacity takes the
/// alpha; the mask alone is the shape, as a path's coverage is a fill's.
RasterPainter& MakeImageOpacityPainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                       const DecodedImage* mask, Fixed16_16 alpha) {
  // Two channels, because shape and opacity part here: a mask sample of 128 at half alpha keeps a
  // shape of 128 but gets an opacity of 64.
  static constexpr PixelBufferLayout kShapeAndOpacityLayout{
      .storage_channels = 2, .shape = ShapeMode::OneChannel, .opacity = OpacityMode::OneChannel};
  RasterPainter& constant = MakeOpacityPainter(walkers, alpha);
  if (!mask) return constant;
  RasterPainter& samples = MakeSamplePainter(walkers, band, *mask, Channels::Mask);
  // Compared by address: if the alpha yields the full-coverage painter itself, a product would
  // leave the samples as they are, so none is composed.
  if (&constant == &MakeFullCoveragePainter()) return samples;
  return ComposePainter(walkers, kShapeAndOpacityLayout, band, samples, constant);
}

/// Rules, and pictures cut into strips, would fade or show their seams if their edges were anti-aliased.
bool IsUprightStrip(const ImagePlacement& placement) {
  return (placement.width == 1 || placement.height == 1) && KeepsAxesAligned(placement.matrix);
}

}  // namespace

ImageSamplerRasterPainter::ImageSamplerRasterPainter(base_image_sampler& sampler, Channels channels)
    : RasterPainter(planes_, sampler.Bounds()),
      sampler_(sampler),
      alpha_(sampler.Output().Channel(0)),
      color_(sampler.Output()) {
  switch (channels) {
    case Channels::Color: planes_ = {&kFullPlane, &kFullPlane, &color_}; break;
    case Channels::Mask: planes_ = {&alpha_, &alpha_}; break;
    case Channels::OpacityAndColor:
      // Channel 0 is the opacity, so the colour starts one step later and has one channel fewer: 3
      // of a raster's 4.
      color_.layout.first += color_.layout.step;
      --color_.layout.channels;
      planes_ = {.opacity = &alpha_, .color = &color_};
      break;
  }
}

RasterPainter& ComposeImagePainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                   const DecodedImage& stencil) {
  if (stencil.placement.IsEmpty() || stencil.filled.IsEmpty()) return MakeEmptyPainter();
  RasterPainter& edge = MakeEdgePainter(walkers, band, stencil);
  return ComposePainter(walkers, kShapeLayout, band, edge,
                        MakeSamplePainter(walkers, band, stencil, Channels::Mask));
}

IntRect ComposeImageMaskPainter(AppContext& ctx, TransparencyGroup& group, const ClipRegion& clip,
                                const DecodedImage& image, const DecodedImage* mask, Fixed16_16 alpha) {
  const auto is_empty = [](const DecodedImage& part) {
    return part.placement.IsEmpty() || part.filled.IsEmpty();
  };
  if (is_empty(image) || (mask && is_empty(*mask))) return {};
  TransientHeap::Frame frame(ctx.Arena());
  PlaneWalkerGroup walkers(ctx);
  const IntRect band = IntersectRect(group.Bounds(), clip.Bounds());
  // With full coverage, only the sampler's bounds limit the mark, and these are whole pixels: a
  // rule 0.3 pixels high within one device row paints that row at full strength instead of at 30%.
  // A mask or missing data rules this out, since the outline must then be weighed in.
  const bool has_hard_edge = !mask && !image.IsCut() && IsUprightStrip(image.placement);
  return PaintComposition(
      group, walkers, clip,
      {has_hard_edge ? MakeFullCoveragePainter() : MakeCoveragePainter(walkers, band, image, mask),
       MakeImageOpacityPainter(walkers, band, mask, alpha),
       MakeSamplePainter(walkers, band, image, Channels::Color)});
}

}  // namespace qv::im
