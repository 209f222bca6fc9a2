/*
 * Turns a page's inherited MediaBox, CropBox and Rotate into a box near zero and a matrix that
 * puts the turned box's corner at the origin. Boxes are read and cut in wide coordinates and
 * narrowed only once the origin is taken off, so the order of those steps must stay.
 * GetPageGeometry and GetPageOrigin take the origin from the same page box, so a rectangle that
 * ReadPageRect shifts by it lines up with the page.
 */
#include "pdf/document/page_geometry.h"

#include "pdf/document/page_tree.h"

namespace qv::pdf::document {
namespace {

constexpr Rect<WideFixed> kLetterSize = {WideFixed::FromInt(0), WideFixed::FromInt(0),
                                         WideFixed::FromInt(612), WideFixed::FromInt(792)};
constexpr int32_t kFullTurn = 360;

/// Clockwise, and less than a full turn either way.
int32_t ReadRotation(const store::Dictionary& page) {
  const store::Object rotate = GetInheritedAttribute(page, "Rotate");
  if (rotate.IsNull()) return 0;
  // The remainder keeps its sign: 450 gives 90 and -450 gives -90. It stays below 360 in size, so
  // the caller can negate it without overflow.
  if (!rotate.IsReal()) return rotate.AsInteger() % kFullTurn;
  // A real number is accepted when it is whole, so 90.0 passes and 90.5 is refused.
  Require(page.Context(), rotate.AsFixed().Fraction() == 0_fx);
  return rotate.AsFixed().Floor() % kFullTurn;
}

/// A MediaBox that encloses nothing, `[]` or of no area, is a writer's slip: the page is taken to have none.
Rect<WideFixed> ReadMediaBox(const store::Dictionary& page) {
  const store::Object media_box = GetInheritedAttribute(page, "MediaBox");
  if (media_box.IsNull() || media_box.AsArray().IsEmpty()) return kLetterSize;
  const Rect<WideFixed> box = media_box.AsArray().ToWideRectangle();
  return box.x0 < box.x1 && box.y0 < box.y1 ? box : kLetterSize;
}

Rect<WideFixed> Relative(const Rect<WideFixed>& rect, WidePoint origin) {
  return {rect.x0 - origin.x, rect.y0 - origin.y, rect.x1 - origin.x, rect.y1 - origin.y};
}

FixedRect Narrow(const Rect<WideFixed>& rect) {
  return {rect.x0.Narrow(), rect.y0.Narrow(), rect.x1.Narrow(), rect.y1.Narrow()};
}

/// In the page's own space.
Rect<WideFixed> ReadPageBox(const store::Dictionary& page) {
  const Rect<WideFixed> media_box = ReadMediaBox(page);
  const store::Object crop_box = GetInheritedAttribute(page, "CropBox");
  return crop_box.IsNull() ? media_box : IntersectRect(media_box, crop_box.AsArray().ToWideRectangle());
}

// A corner at 20000.25 gives an origin of 20000, and the box then starts at 0.25.
WidePoint OriginOf(const Rect<WideFixed>& box) { return {box.x0.Whole(), box.y0.Whole()}; }

}  // namespace

PageGeometry GetPageGeometry(const store::Dictionary& page) {
  const Rect<WideFixed> page_box = ReadPageBox(page);
  const WidePoint origin = OriginOf(page_box);
  const FixedRect box = Narrow(Relative(page_box, origin));

  // Rotate is clockwise and RotateToMatrix is counter-clockwise, hence the minus. With Rotate 90,
  // a box of 612 by 792 turns to x 0..792 and y -612..0, and taking off that corner sets f to 612.
  Matrix matrix = RotateToMatrix(page.Context(), -ReadRotation(page));
  const FixedRect turned = TransformRectBounds(box, matrix);
  matrix.e -= turned.x0;
  matrix.f -= turned.y0;
  return {box, matrix, origin};
}

WidePoint GetPageOrigin(const store::Dictionary& page) { return OriginOf(ReadPageBox(page)); }

FixedRect ReadPageRect(const store::Array& rect, WidePoint origin) {
  return Narrow(Relative(rect.ToWideRectangle(), origin));
}

Matrix RotateToMatrix(AppContext& ctx, int32_t degrees) {
  // The second remainder brings negative angles into 0..359: -90 becomes 270.
  switch ((degrees % kFullTurn + kFullTurn) % kFullTurn) {
    case 0: return {};
    case 90: return {0_fx, 1_fx, -1_fx, 0_fx};
    case 180: return {-1_fx, 0_fx, 0_fx, -1_fx};
    case 270: return {0_fx, -1_fx, 1_fx, 0_fx};
    default: ThrowError(ctx, RuntimeCode::Malformed);
  }
}

}  // namespace qv::pdf::document
