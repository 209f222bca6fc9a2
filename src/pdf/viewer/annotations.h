#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::viewer {

class PageDrawing;

/// Draws a page's annotations over its content: the appearances of those that have one, and the borders of
/// links that have none. Those that a view does not show and highlights are left out, and so is one that
/// makes no sense, or draws what makes none: the rest still draw.
void DrawAnnotations(PageDrawing& drawing, const store::Dictionary& page);

/// An entry of a page's Annots as an annotation that a view shows and a pointer hits: nothing for a null, for
/// a dictionary without a Subtype, and for one flagged Hidden or NoView.
Optional<store::Dictionary> ShownAnnotation(const store::Object& entry);

}  // namespace qv::pdf::viewer
