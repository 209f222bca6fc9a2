#pragma once

#include "pdf/text/glyph_procedure_renderer.h"

namespace qv::pdf::render {

/// What a document's font cache needs to make bitmaps of Type 3 glyphs. It reports no display events.
///
///     text::PDFFontCache fonts(ctx, {Type3Renderer()});
const text::GlyphProcedureRenderer& Type3Renderer();

}  // namespace qv::pdf::render
