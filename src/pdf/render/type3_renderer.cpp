/*
 * Plays a Type 3 glyph's content stream into a temporary shape buffer, then copies that buffer's
 * bytes into the canvas's coverage. The one renderer object holds no state, since whatever a glyph
 * needs is made afresh in each call.
 */
#include "pdf/render/type3_renderer.h"

#include "pdf/content/replay.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {
namespace {

class ShapeRenderer final : public text::GlyphProcedureRenderer {
 public:
  void Render(AppContext& ctx, Owned<content::ContentRecord> procedure,
              const text::GlyphCanvas& canvas) const override {
    const IntRect& box = canvas.box;
    im::PixelBuffer shape(ctx, ctx.Arena(), box, im::kShapeLayout);
    im::TransparencyGroup group(ctx, ctx.Arena(), box, shape, im::IsolatedBackdrop());

    pdfcolor::ColorSpaceContext color_spaces(ctx);
    content::DisplayList list(ctx, std::move(procedure), color_spaces);
    DisplayEventIgnorer listener;
    int32_t mark_count = 0;
    RenderConsumer consumer(
        ctx, {group, WideMatrix::From(canvas.matrix), {canvas.fonts, color_spaces}, listener, mark_count},
        list.Record());
    PlayDisplayList(list, consumer);

    if (box.IsEmpty()) return;
    // Rows are packed without gaps, so the coverage needs width times height bytes: a box 5 wide
    // and 3 high fills 15.
    uint8_t* row = canvas.coverage.data();
    for (int32_t y = box.y0; y < box.y1; ++y)
      row = std::copy_n(shape.Raster().At(box.x0, y), box.Width(), row);
  }
};

constinit const ShapeRenderer kShapeRenderer;

}  // namespace

const text::GlyphProcedureRenderer& Type3Renderer() { return kShapeRenderer; }

}  // namespace qv::pdf::render
