/*
 * Image and shading operators leave the group, the dirty area and the mark count as they were. A
 * pattern yields an empty painter, which PaintCoverage takes as its colour source like any other.
 */
#include "im/painters.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {

void RenderConsumer::DrawImageXObject(std::string_view /*name*/) {}

void RenderConsumer::DrawInlineImage(const content::InlineImage& /*image*/) {}

void RenderConsumer::DrawShading(const store::Object& /*shading*/) {}

im::RasterPainter& RenderConsumer::MakePatternPainter(im::PlaneWalkerGroup& /*walkers*/, PaintRole /*role*/,
                                                      const IntRect& /*band*/,
                                                      const store::Dictionary& /*pattern*/) {
  return im::MakeEmptyPainter();
}

}  // namespace qv::pdf::render
