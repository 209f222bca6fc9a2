#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::viewer {

class PageDrawing;

/// Draws a page's annotations over its content: the appearances of those that have one, and the borders of
/// links that have none. Hidden annotations and highlights are left out.
///
/// Raises `Malformed` at the first that makes no sense.
void DrawAnnotations(PageDrawing& drawing, const store::Dictionary& page);

}  // namespace qv::pdf::viewer
