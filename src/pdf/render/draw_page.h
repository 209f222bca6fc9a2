// Draws the display list of a page, or of a form by itself, into a render target.
#pragma once

#include "pdf/content/display_list.h"
#include "pdf/render/render_target.h"
#include "runtime/function_ref.h"

namespace qv::pdf::render {

/// Hears after each mark which pixels may have changed since the last one; for a culled mark, none. It may
/// block, and it cancels the drawing by raising.
using PaintedCallback = FunctionRef<void(const IntRect& painted)>;

/// Plays the list of a page, or of a form by itself, into the target. Parsing keeps just ahead of painting.
/// Yields after every record. An error, be it the content's or the callback's, ends the drawing and leaves
/// what has been painted.
///
///     const RenderTarget target = {group, matrix, {fonts, color_spaces}, listener, marks};
///     DrawPage(*list, target, [&](const IntRect& painted) { ... });
void DrawPage(content::DisplayList& list, const RenderTarget& target, PaintedCallback on_painted);

}  // namespace qv::pdf::render
