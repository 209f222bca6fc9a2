#include "pdf/viewer/page_drawing.h"

#include "im/path_painting.h"
#include "im/stroker/stroke_path.h"
#include "pdf/document/page_tree.h"
#include "pdf/render/draw_page.h"
#include "pdf/viewer/annotations.h"
#include "pdf/viewer/document_representations.h"
#include "pdf/viewer/page_view_context.h"

namespace qv::pdf::viewer {
namespace {

constexpr size_t kPointsPerChunk = 64;

}  // namespace

void PageDrawing::DrawPage(int32_t index) {
  const store::Dictionary page = document::GetPage(view_.Document().Store(), index);
  PlayPage(*view_.Document().Caches().pages.Lookup(page), device_matrix_);
  DrawAnnotations(*this, page);
}

void PageDrawing::DrawForm(const store::Dictionary& form, const Matrix& matrix) {
  PlayPage(*view_.Document().Caches().forms.Lookup(form), MatrixConcat(matrix, device_matrix_));
}

void PageDrawing::PlayPage(content::DisplayList& list, const Matrix& matrix) {
  DocumentRepresentations& caches = view_.Document().Caches();
  const render::RenderTarget target = {.group = group_,
                                       .device_matrix = matrix,
                                       .caches = {caches.fonts, caches.color_spaces},
                                       .listener = view_.DisplayEvents(),
                                       .mark_count = marks_,
                                       .greeking_size = Fixed16_16::FromInt(view_.GlyphSizeThreshold())};
  render::DrawPage(list, target, [this](const IntRect& painted) { report_(marks_, painted); });
}

void PageDrawing::Stroke(PathRange path, const im::StrokeParams& line, im::DeviceColor color) {
  AppContext& ctx = view_.Context();
  PathPoints outline(ctx, kPointsPerChunk);
  im::stroker::StrokePath(ctx, line, group_.Bounds(), device_matrix_, path, outline);
  im::FillPathWithColor(ctx, group_, outline.All(), device_matrix_, FillRule::NonZero, color);
  marks_ = WrappingAdd(marks_, 1);
  report_(marks_, kUnboundedRect);
}

}  // namespace qv::pdf::viewer
