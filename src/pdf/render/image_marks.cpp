#include "pdf/render/image_drawing.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {
namespace {

/// The event for an image that raised `error` while it was drawn, if it is to be left out; none for an
/// error that has to end the drawing. An image's own faults, and a budget that it alone overruns, cost only
/// the image: what the page draws after it still draws.
std::optional<DisplayEvent> LeftOutImageEvent(const ErrorRecord& error) {
  if (error.Is(RuntimeCode::Unsupported)) return kUnsupportedImageEvent;
  for (const RuntimeCode code :
       {RuntimeCode::OutOfMemory, RuntimeCode::Malformed, RuntimeCode::LimitExceeded}) {
    if (error.Is(code)) return kFailedImageEvent;
  }
  return std::nullopt;
}

}  // namespace

void RenderConsumer::DrawImageXObject(std::string_view name) {
  const store::Dictionary xobject =
      content::FindResourceObject(Context(), GetContentRecord().GetResources(), "XObject", name);
  LeaveOutIfFailed([&] { AccumulatePainted(PaintXObject(xobject)); });
  EndMark();
}

/// It is no mark, so its area is reported with the next one. A mask that it names is not applied.
void RenderConsumer::DrawInlineImage(const content::InlineImage& inline_image) {
  LeaveOutIfFailed([&] {
    const TransientHeap::Frame frame(Context().Arena());
    ImageReader image(inline_image, ColorsWithin(GetContentRecord().GetResources()));
    const IntRect painted = PaintImage(image, nullptr);
    AccumulatePainted(image.Attributes().is_stencil ? target_.group.Bounds() : painted);
  });
}

void RenderConsumer::LeaveOutIfFailed(FunctionRef<void()> draw) {
  const std::optional<ErrorRecord> error = Try(Context(), draw);
  if (!error) return;
  const std::optional<DisplayEvent> event = LeftOutImageEvent(*error);
  if (!event) ThrowError(Context(), *error);
  target_.listener.OnEvent(*event);
}

IntRect RenderConsumer::PaintXObject(const store::Dictionary& xobject) {
  const TransientHeap::Frame frame(Context().Arena());
  const ColorScope scope = ColorsWithin(GetContentRecord().GetResources());
  ImageReader image(xobject, ImageRole::Picture, scope);
  Optional<ImageReader> mask;
  switch (image.Attributes().mask_kind) {
    case MaskKind::None: return PaintImage(image, nullptr);
    case MaskKind::Stencil: mask.Set(xobject.GetDictionary("Mask"), ImageRole::Mask, scope); break;
    case MaskKind::Soft: mask.Set(xobject.GetDictionary("SMask"), ImageRole::Mask, scope); break;
    case MaskKind::ColorKey: mask.Set(xobject, ImageRole::ColorKey, scope); break;
  }
  return PaintImage(image, &*mask);
}

IntRect RenderConsumer::PaintImage(ImageReader& image, ImageReader* mask) {
  ReportTransparency(PaintRole::Fill);
  const ImageCanvas canvas = {Context(), target_.group, clip_, State().Ctm(), State().compositing.fill_alpha};
  if (!image.Attributes().is_stencil) return DrawImage(canvas, image, mask);
  return DrawStencil(canvas, image, [&](im::PlaneWalkerGroup& walkers, const IntRect& band) {
    return &MakeColorSourcePainter(walkers, PaintRole::Fill, band);
  });
}

}  // namespace qv::pdf::render
