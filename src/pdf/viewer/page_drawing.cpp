/*
 * Plays a page's display list into the group and then lets the annotations draw over it through
 * the same object. Pages and annotation forms share one playing routine, while strokes are
 * outlined and filled here. All of them go on with one count of marks, which the report receives
 * after each mark.
 */
#include "pdf/viewer/page_drawing.h"

#include "im/path_painting.h"
#include "im/stroker/stroke_path.h"
#include "pdf/document/page_tree.h"
#include "pdf/render/draw_page.h"
#include "pdf/render/placed_path.h"
#include "pdf/viewer/annotations.h"
#include "pdf/viewer/display_event_condenser.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/document_representations.h"

namespace qv::pdf::viewer {
namespace {

constexpr size_t kPointsPerChunk = 64;

}  // namespace

void PageDrawing::DrawPage(int32_t index) {
  const store::Dictionary page = document::GetPage(surroundings_.document.Store(), index);
  PlayPage(*surroundings_.document.Caches().pages.Lookup(page), device_matrix_, origin_);
  DrawAnnotations(*this, page);
}

void PageDrawing::DrawForm(const store::Dictionary& form, const Matrix& matrix, const FixedRect& box) {
  const WideMatrix placement = WideMatrixConcat(WideMatrix::From(matrix), device_matrix_);
  // Stays unbounded for an empty box; otherwise it becomes the upright pixel rectangle around the
  // transformed box.
  IntRect clip = kUnboundedRect;
  if (!box.IsEmpty()) {
    const Rect<WideFixed> reach = WideTransformRectBounds(box, placement);
    clip = FixedRectToIntRect({reach.x0.Narrow(), reach.y0.Narrow(), reach.x1.Narrow(), reach.y1.Narrow()});
  }
  // The origin is zero because the form's matrix already leads to the space less `Origin`; taking
  // it off again would shift the form.
  PlayPage(*surroundings_.document.Caches().forms.Lookup(form), placement, {}, clip);
}

void PageDrawing::PlayPage(content::DisplayList& list, const WideMatrix& matrix, WidePoint origin,
                           const IntRect& clip) {
  DocumentRepresentations& caches = surroundings_.document.Caches();
  const render::RenderTarget target = {
      .group = group_,
      .device_matrix = matrix,
      .caches = {caches.fonts, caches.color_spaces},
      .listener = surroundings_.display_events,
      .mark_count = marks_,
      .greeking_size = Fixed16_16::FromInt(surroundings_.glyph_size_threshold),
      .clip = clip,
      .content_origin = origin};
  render::DrawPage(list, target, [this](const IntRect& painted) { report_(marks_, painted); });
}

void PageDrawing::Stroke(PathRange path, const im::StrokeParams& line, im::DeviceColor color) {
  Optional<PathPoints> room;
  const render::PlacedPath placed = render::PlaceNear(ctx_, path, device_matrix_, group_.Bounds(), room);
  PathPoints outline(ctx_, kPointsPerChunk);
  // The outline comes out in the space of the placed points, so the fill below needs the same
  // matrix.
  im::stroker::StrokePath(ctx_, line, group_.Bounds(), placed.matrix, placed.points, outline);
  im::FillPathWithColor(ctx_, group_, outline.All(), placed.matrix, FillRule::NonZero, color);
  marks_ = WrappingAdd(marks_, 1);
  // The stroke's extent is not worked out, so the whole plane is reported as changed.
  report_(marks_, kUnboundedRect);
}

}  // namespace qv::pdf::viewer
