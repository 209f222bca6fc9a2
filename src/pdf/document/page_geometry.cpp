#include "pdf/document/page_geometry.h"

#include "pdf/document/page_tree.h"

namespace qv::pdf::document {
namespace {

constexpr FixedRect kLetterSize = {0_fx, 0_fx, 612_fx, 792_fx};
constexpr int32_t kFullTurn = 360;

/// Clockwise, and less than a full turn either way.
int32_t ReadRotation(const store::Dictionary& page) {
  const store::Object rotate = GetInheritedAttribute(page, "Rotate");
  if (rotate.IsNull()) return 0;
  if (!rotate.IsReal()) return rotate.AsInteger() % kFullTurn;
  Require(page.Context(), rotate.AsFixed().Fraction() == 0_fx);
  return rotate.AsFixed().Floor() % kFullTurn;
}

/// A MediaBox that encloses nothing, `[]` or of no area, is a writer's slip: the page is taken to have none.
FixedRect ReadMediaBox(const store::Dictionary& page) {
  const store::Object media_box = GetInheritedAttribute(page, "MediaBox");
  if (media_box.IsNull() || media_box.AsArray().IsEmpty()) return kLetterSize;
  const FixedRect box = media_box.AsArray().ToRectangle();
  return box.x0 < box.x1 && box.y0 < box.y1 ? box : kLetterSize;
}

}  // namespace

PageGeometry GetPageGeometry(const store::Dictionary& page) {
  FixedRect box = ReadMediaBox(page);
  const store::Object crop_box = GetInheritedAttribute(page, "CropBox");
  if (!crop_box.IsNull()) box = IntersectRect(box, crop_box.AsArray().ToRectangle());

  Matrix matrix = RotateToMatrix(page.Context(), -ReadRotation(page));
  const FixedRect turned = TransformRectBounds(box, matrix);
  matrix.e -= turned.x0;
  matrix.f -= turned.y0;
  return {box, matrix};
}

Matrix RotateToMatrix(AppContext& ctx, int32_t degrees) {
  switch ((degrees % kFullTurn + kFullTurn) % kFullTurn) {
    case 0: return {};
    case 90: return {0_fx, 1_fx, -1_fx, 0_fx};
    case 180: return {-1_fx, 0_fx, 0_fx, -1_fx};
    case 270: return {0_fx, -1_fx, 1_fx, 0_fx};
    default: ThrowError(ctx, RuntimeCode::Malformed);
  }
}

}  // namespace qv::pdf::document
