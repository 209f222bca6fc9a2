#include "pdf/render/render_target.h"

#include "pdf/pdfcolor/color_space_factory.h"

namespace qv::pdf::render {

GState RenderTarget::InitialState(AppContext& ctx, const content::Resources& resources) const {
  // Each glyph of a Type 3 font is a drawing of its own, and would build a profile that it has no use for.
  const pdfcolor::ColorSpaceRecord gray =
      HasColor() ? pdfcolor::ResolveColorSpace(ctx, "DeviceGray", resources, caches.color_spaces)
                 : pdfcolor::ColorSpaceRecord();
  const PathFrame content = {content_origin, content_shift};
  return {ctx, content.Unapply(device_matrix), IntersectRect(group.Bounds(), clip), gray};
}

}  // namespace qv::pdf::render
