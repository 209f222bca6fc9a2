#include "pdf/render/image_drawing.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {

void RenderConsumer::DrawImageXObject(std::string_view name) {
  const store::Dictionary xobject =
      content::FindResourceObject(Context(), GetContentRecord().GetResources(), "XObject", name);
  const std::optional<ErrorRecord> error = Try(Context(), [&] { AccumulatePainted(PaintXObject(xobject)); });
  if (error) {
    if (!error->Is(RuntimeCode::Unsupported)) ThrowError(Context(), *error);
    target_.listener.OnEvent(kUnsupportedImageEvent);
  }
  EndMark();
}

/// It is no mark, so its area is reported with the next one. A mask that it names is not applied.
void RenderConsumer::DrawInlineImage(const content::InlineImage& inline_image) {
  ImageReader image(inline_image, ColorsWithin(GetContentRecord().GetResources()));
  const IntRect painted = PaintImage(image, nullptr);
  AccumulatePainted(image.Attributes().is_stencil ? target_.group.Bounds() : painted);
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
