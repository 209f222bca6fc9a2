/*
 * Walks a page's Annots and draws what a view shows of them through a `PageDrawing`. An entry
 * passes `ShownAnnotation` first, then is drawn either from the form in its AP or, for a link
 * without an AP, as a stroked border. Matrices are built up in the order form space, page
 * rectangle, turn. Each entry runs in its own arena frame and its own `Try`, so a malformed one
 * ends alone.
 */
#include "pdf/viewer/annotations.h"

#include <cmath>

#include "im/raster_geometry.h"
#include "pdf/document/page_geometry.h"
#include "pdf/viewer/page_drawing.h"

namespace qv::pdf::viewer {
namespace {

// The bits of an annotation's F.
constexpr int32_t kHidden = 2;
constexpr int32_t kNoZoom = 8;
constexpr int32_t kNoRotate = 16;
constexpr int32_t kNoView = 32;

// The elements of a Border array after its two radii.
constexpr size_t kBorderWidthIndex = 2;
constexpr size_t kBorderDashIndex = 3;

constexpr Fixed16_16 kDefaultDash[] = {3_fx};

/// The form of the annotation's normal appearance in its present state, if it has one.
Optional<store::Dictionary> FindAppearance(const store::Dictionary& annotation,
                                           const store::Dictionary& appearances) {
  Optional<store::Dictionary> normal = appearances.GetOptionalDictionary("N");
  // A stream is itself the form. A plain dictionary holds forms by state, and AS names the one to
  // take: with AS Off, the entry Off of N.
  if (!normal || normal->IsStream()) return normal;
  const Optional<store::Name> state = annotation.GetOptionalName("AS");
  return state ? normal->GetOptionalDictionary(state->Text()) : normal;
}

/// Undoes any magnification, about the top left corner.
FixedRect WithoutZoom(const FixedRect& rect, const WideMatrix& device) {
  // The determinant is the factor by which areas grow, so its root is the zoom whatever the turn,
  // and `abs` allows for a flipped y axis. A scale of 2 by -2 gives -4 and so a zoom of 2: a
  // rectangle of 100 by 40 becomes 50 by 20, with x0 and y1 kept.
  const double area = device.a.ToDouble() * device.d.ToDouble() - device.b.ToDouble() * device.c.ToDouble();
  const Fixed16_16 zoom = Fixed16_16::FromDouble(std::sqrt(std::abs(area)));
  // Also keeps a zoom of zero from reaching the divisions.
  if (zoom <= 1_fx) return rect;
  return {rect.x0, rect.y1 - rect.Height() / zoom, rect.x0 + rect.Width() / zoom, rect.y1};
}

// Scales first, then shifts the scaled corner into place. A box from 5 to 15 put onto 100 to 120
// gets the scale 2 and the shift 100 - 2 * 5 = 90, so 5 lands on 100 and 15 on 120.
Matrix MapBoxOnto(const FixedRect& box, const FixedRect& rect) {
  Matrix matrix = Matrix::Scale(rect.Width() / box.Width(), rect.Height() / box.Height());
  matrix.e = rect.x0 - matrix.a * box.x0;
  matrix.f = rect.y0 - matrix.d * box.y0;
  return matrix;
}

/// Undoes the turn of the page, about a point.
Matrix TurnBack(AppContext& ctx, const Matrix& orientation, FixedPoint pivot) {
  Matrix matrix = MatrixInverse(ctx, orientation.Linear());
  // The shift makes the pivot map to itself. If the inverse takes (10, 20) to (-20, 10), the shift
  // is (30, 10).
  const FixedPoint shift = pivot - TransformPoint(pivot, matrix);
  matrix.e = shift.x;
  matrix.f = shift.y;
  return matrix;
}

void DrawAppearance(PageDrawing& drawing, const store::Dictionary& annotation, int32_t flags,
                    const store::Dictionary& form) {
  const Optional<store::Array> form_matrix = form.GetOptionalArray("Matrix");
  Matrix matrix = form_matrix ? store::ReadMatrix(*form_matrix) : Matrix();
  const FixedRect form_box = form.GetArray("BBox").ToRectangle();
  // The box to fit is the upright bounds of BBox after the form's own matrix, so a form that its
  // matrix turns still fills Rect. `DrawForm` gets the untransformed `form_box` beside the full
  // matrix.
  const FixedRect box = TransformRectBounds(form_box, matrix);

  FixedRect rect = document::ReadPageRect(annotation.GetArray("Rect"), drawing.Origin());
  // Must come before the mapping and the turn. The shrinking keeps the top left corner, which is
  // also the pivot of the turn below, so both flags together hold the same point still.
  if (flags & kNoZoom) rect = WithoutZoom(rect, drawing.DeviceMatrix());
  matrix = MatrixConcat(matrix, MapBoxOnto(box, rect));
  if (flags & kNoRotate) {
    matrix = MatrixConcat(matrix, TurnBack(form.Context(), drawing.Orientation(), {rect.x0, rect.y1}));
  }
  drawing.DrawForm(form, matrix, form_box);
}

struct BorderStyle {
  im::StrokeParams line;
  bool underline = false;
};

BorderStyle ReadBorderStyle(const store::Dictionary& link) {
  BorderStyle style = {im::StrokeParams(link.Context())};
  // BS takes precedence: where it is present, Border is not looked at, even for what BS lacks.
  if (const Optional<store::Dictionary> border = link.GetOptionalDictionary("BS")) {
    const Optional<store::Name> kind = border->GetOptionalName("S");
    style.line.width = border->GetFixedOr("W", 1_fx);
    style.underline = kind && *kind == "U";
    if (kind && *kind == "D") {
      // Stands unless BS has a D of its own to replace it.
      style.line.dashes.Assign(kDefaultDash);
      if (const auto dashes = border->GetOptionalArray("D"))
        style.line.dashes.Assign(dashes->ToFixedVector());
    }
  } else if (const Optional<store::Array> array = link.GetOptionalArray("Border")) {
    style.line.width = array->GetFixed(kBorderWidthIndex);
    // The dash array is optional: [0 0 1] is a solid line, [0 0 1 [3 2]] a dashed one.
    if (array->Size() > kBorderDashIndex) {
      style.line.dashes.Assign(array->GetArray(kBorderDashIndex).ToFixedVector());
    }
  }
  return style;
}

/// Nothing for a border that is transparent or grey.
std::optional<im::DeviceColor> ReadBorderColor(const store::Dictionary& link) {
  const Optional<store::Array> color = link.GetOptionalArray("C");
  // A missing C still draws a border, in the default colour, while an empty C draws none.
  if (!color) return im::DeviceColor();
  if (color->Size() <= 1) return std::nullopt;
  return im::DeviceColor::FromFixed(color->GetFixed(0), color->GetFixed(1), color->GetFixed(2));
}

PathPoints BottomEdge(AppContext& ctx, const FixedRect& rect) {
  constexpr size_t kPointsPerChunk = 4;
  PathPoints edge(ctx, kPointsPerChunk);
  AppendPathPoint(edge, PathCode::MoveTo, {rect.x0, rect.y0});
  AppendPathPoint(edge, PathCode::LineTo, {rect.x1, rect.y0});
  return edge;
}

void DrawLinkBorder(PageDrawing& drawing, const store::Dictionary& link) {
  const std::optional<im::DeviceColor> color = ReadBorderColor(link);
  const BorderStyle style = ReadBorderStyle(link);
  if (!color || style.line.width == 0_fx) return;

  // A stroke lies half on each side of its path. With a width of 2 and a Rect from 100 to 200, the
  // path runs from 101 to 199 and the ink just reaches the edges of Rect.
  const Fixed16_16 half_width = style.line.width / 2;
  const FixedRect rect =
      RectInset(document::ReadPageRect(link.GetArray("Rect"), drawing.Origin()), half_width, half_width);
  const PathPoints path =
      style.underline ? BottomEdge(link.Context(), rect) : im::PathFromRect(link.Context(), rect);
  drawing.Stroke(path.All(), style.line, *color);
}

void DrawAnnotation(PageDrawing& drawing, const store::Dictionary& annotation) {
  const int32_t flags = annotation.GetIntegerOr("F", 0);
  const store::Name subtype = annotation.GetName("Subtype");
  if (subtype == "Highlight") return;

  // The presence of AP decides, not whether a form is found in it: a link whose AP has no form for
  // its state gets no border either.
  if (const Optional<store::Dictionary> appearances = annotation.GetOptionalDictionary("AP")) {
    const Optional<store::Dictionary> form = FindAppearance(annotation, *appearances);
    if (form) DrawAppearance(drawing, annotation, flags, *form);
  } else if (subtype == "Link") {
    DrawLinkBorder(drawing, annotation);
  }
}

}  // namespace

void DrawAnnotations(PageDrawing& drawing, const store::Dictionary& page) {
  const Optional<store::Array> annotations = page.GetOptionalArray("Annots");
  if (!annotations) return;
  for (const store::Object entry : *annotations) {
    const TransientHeap::Frame frame(page.Context().Arena());
    const std::optional<ErrorRecord> error = Try(page.Context(), [&] {
      if (const Optional<store::Dictionary> annotation = ShownAnnotation(entry))
        DrawAnnotation(drawing, *annotation);
    });
    // Other errors, such as running out of memory, are not the annotation's own and end the
    // drawing of the page.
    if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(page.Context(), *error);
    YieldIfAllowed(page.Context());
  }
}

Optional<store::Dictionary> ShownAnnotation(const store::Object& entry) {
  if (!entry.IsDictionary()) return {};
  const store::Dictionary annotation = entry.AsDictionary();
  // Either bit is enough: an F of 36, which is 32 + 4, is left out, and an F of 4 is shown.
  if (!annotation.GetOptionalName("Subtype") || annotation.GetIntegerOr("F", 0) & (kHidden | kNoView))
    return {};
  return annotation;
}

}  // namespace qv::pdf::viewer
