#include "pdf/render/image_drawing.h"

#include <algorithm>
#include <climits>

#include "im/mark.h"
#include "im/painters.h"
#include "im/raster_geometry.h"

namespace qv::pdf::render {
namespace {

/// Each piece but those of a DCT image decodes the image again, so there is a point at which running out of
/// memory is the better end.
constexpr int32_t kMaxHalvings = 6;

/// What the samples of one piece may take: most of what is free, but enough to get on with when the caches,
/// which will give way, have taken all the rest.
int64_t SampleAllowance(AppContext& ctx) {
  const auto limit = static_cast<int64_t>(ctx.Budget().Limits().soft);
  const int64_t unused = limit - static_cast<int64_t>(ctx.Budget().BytesInUse());
  return std::max(limit / 6, unused * 2 / 3);
}

/// A piece thinner than this across the image's rows would be mostly the margins that it shares with its
/// neighbours.
constexpr int32_t kThinnestPiece = 16;

/// How the rows of an image follow one another on the device: against the unit square's y.
struct RowOrder {
  explicit RowOrder(const Matrix& matrix)
      : across(Abs(matrix.a) >= Abs(matrix.b)), backwards((across ? matrix.d : matrix.c) > 0_fx) {}

  bool across;     ///< The rows lie along those of the device, and follow one another down or up.
  bool backwards;  ///< Up, or to the left.
};

/// Prefers a cut across the image's rows, with the half that has the first of them first: then the pieces
/// read the data in its order, each going on where the one before stopped.
std::array<IntRect, 2> Halve(const IntRect& area, const RowOrder& rows) {
  const bool cuts_across = (rows.across ? area.Height() : area.Width()) >= 2 * kThinnestPiece;
  IntRect first = area;
  IntRect second = area;
  if (rows.across == cuts_across) {
    first.y1 = second.y0 = area.y0 + area.Height() / 2;
  } else {
    first.x1 = second.x0 = area.x0 + area.Width() / 2;
  }
  if (cuts_across && rows.backwards) std::swap(first, second);
  return {first, second};
}

/// The line of pixels just beyond `area` where the image's rows go on.
IntRect Beyond(const IntRect& area, const RowOrder& rows) {
  if (rows.across) {
    return rows.backwards ? IntRect{area.x0, area.y0 - 1, area.x1, area.y0}
                          : IntRect{area.x0, area.y1, area.x1, area.y1 + 1};
  }
  return rows.backwards ? IntRect{area.x0 - 1, area.y0, area.x0, area.y1}
                        : IntRect{area.x1, area.y0, area.x1 + 1, area.y1};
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
    for (const IntRect& half : Halve(band, RowOrder(canvas_.matrix))) {
      painted = RectUnion(painted, Draw(half, halvings_left - 1));
    }
    return painted;
  }

  IntRect DrawPiece(const IntRect& band, const im::ImagePlacement& image, const im::ImagePlacement& mask) {
    AppContext& ctx = canvas_.ctx;
    TransientHeap::Frame frame(ctx.Arena());
    const im::ClipRegion clip = im::ClipRegion::Combine(ctx, ctx.Arena(), im::ClipOperation::Intersection,
                                                        im::ClipRegion::InitFromRect(band), canvas_.clip);
    const im::DecodedImage samples = image_.Read(image, FirstRowBeyond(image_, band));
    if (!mask_) return paint_({band, clip, samples, nullptr});
    const im::DecodedImage opacity = mask_->Read(mask, FirstRowBeyond(*mask_, band));
    return paint_({band, clip, samples, &opacity});
  }

  /// The first row that a piece or a band beyond this one, where the image's rows go on, needs too.
  int32_t FirstRowBeyond(const ImageReader& reader, const IntRect& band) const {
    const im::ImagePlacement beyond = reader.Place(canvas_.matrix, Beyond(band, RowOrder(canvas_.matrix)));
    return beyond.IsEmpty() ? INT32_MAX : beyond.samples.y0;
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
