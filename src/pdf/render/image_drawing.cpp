#include "pdf/render/image_drawing.h"

#include <algorithm>

#include "im/mark.h"
#include "im/painters.h"
#include "im/raster_geometry.h"

namespace qv::pdf::render {
namespace {

/// Each piece decodes the image again, so there is a point at which running out of memory is the better end.
constexpr int32_t kMaxHalvings = 6;

/// What the samples of one piece may take: most of what is free, but enough to get on with when the caches,
/// which will give way, have taken all the rest.
int64_t SampleAllowance(AppContext& ctx) {
  const auto limit = static_cast<int64_t>(ctx.Budget().Limits().soft);
  const int64_t unused = limit - static_cast<int64_t>(ctx.Budget().BytesInUse());
  return std::max(limit / 6, unused * 2 / 3);
}

/// Prefers a cut that follows the image's rows: the half that has the first of them stops decoding early.
std::array<IntRect, 2> Halve(const IntRect& area, const Matrix& matrix) {
  const bool rows_run_across = Abs(matrix.a) >= Abs(matrix.b);
  const bool cuts_across =
      rows_run_across ? 4 * area.Height() > area.Width() : area.Height() > 4 * area.Width();
  IntRect first = area;
  IntRect second = area;
  if (cuts_across) {
    first.y1 = second.y0 = area.y0 + area.Height() / 2;
  } else {
    first.x1 = second.x0 = area.x0 + area.Width() / 2;
  }
  return {first, second};
}

/// An image, and its mask if it has one, decoded for a band.
struct Piece {
  const IntRect& band;
  const im::ClipRegion& clip;  ///< No larger than the band.
  const im::DecodedImage& image;
  const im::DecodedImage* mask;
};

/// Decodes an image in pieces that fit, and has each painted.
class PieceCutter {
 public:
  using Painter = FunctionRef<IntRect(const Piece&)>;

  PieceCutter(const ImageCanvas& canvas, ImageReader& image, ImageReader* mask, Painter paint)
      : canvas_(canvas), image_(image), mask_(mask), paint_(paint) {}

  IntRect DrawAll() {
    const IntRect visible = IntersectRect(canvas_.group.Bounds(), canvas_.clip.Bounds());
    return Draw(IntersectRect(im::TransformIntRect({0, 0, 1, 1}, canvas_.matrix), visible), kMaxHalvings);
  }

 private:
  IntRect Draw(const IntRect& band, int32_t halvings_left) {
    if (band.IsEmpty()) return {};
    const im::ImagePlacement image = image_.Place(canvas_.matrix, band);
    const im::ImagePlacement mask = mask_ ? mask_->Place(canvas_.matrix, band) : image;
    if (image.IsEmpty() || mask.IsEmpty()) return {};

    const int64_t bytes = image_.BufferBytes(image) + (mask_ ? mask_->BufferBytes(mask) : 0);
    if (bytes <= SampleAllowance(canvas_.ctx) || halvings_left == 0) return DrawPiece(band, image, mask);
    IntRect painted;
    for (const IntRect& half : Halve(band, canvas_.matrix)) {
      painted = RectUnion(painted, Draw(half, halvings_left - 1));
    }
    return painted;
  }

  IntRect DrawPiece(const IntRect& band, const im::ImagePlacement& image, const im::ImagePlacement& mask) {
    AppContext& ctx = canvas_.ctx;
    TransientHeap::Frame frame(ctx.Arena());
    const im::ClipRegion clip = im::ClipRegion::Combine(ctx, ctx.Arena(), im::ClipOperation::Intersection,
                                                        im::ClipRegion::InitFromRect(band), canvas_.clip);
    const im::DecodedImage samples = image_.Read(image);
    if (!mask_) return paint_({band, clip, samples, nullptr});
    const im::DecodedImage opacity = mask_->Read(mask);
    return paint_({band, clip, samples, &opacity});
  }

  const ImageCanvas& canvas_;
  ImageReader& image_;
  ImageReader* mask_;
  Painter paint_;
};

}  // namespace

IntRect DrawImage(const ImageCanvas& canvas, ImageReader& image, ImageReader* mask) {
  if (image.Attributes().color_space.is_none) return {};
  const auto paint = [&](const Piece& piece) {
    return im::ComposeImageMaskPainter(canvas.ctx, canvas.group, piece.clip, piece.image, piece.mask,
                                       canvas.alpha);
  };
  return PieceCutter(canvas, image, mask, paint).DrawAll();
}

IntRect DrawStencil(const ImageCanvas& canvas, ImageReader& stencil, ColorSourceMaker make_color_source) {
  const auto paint = [&](const Piece& piece) {
    im::PlaneWalkerGroup walkers(canvas.ctx);
    return im::PaintComposition(
        canvas.group, walkers, piece.clip,
        {im::ComposeImagePainter(walkers, piece.band, piece.image),
         im::MakeOpacityPainter(walkers, canvas.alpha), *make_color_source(walkers, piece.band)});
  };
  return PieceCutter(canvas, stencil, nullptr, paint).DrawAll();
}

}  // namespace qv::pdf::render
