#pragma once

#include "im/surface_encoders.h"
#include "runtime/matrix.h"
#include "runtime/packed_point.h"
#include "runtime/wide_matrix.h"

// What is drawn over the pages in the back buffer. All of it is XORed, so drawing an overlay a second time
// takes it away and the pixels beneath need not be kept. None of these yields; they raise `OutOfMemory`.

namespace qv::pdf::viewer {

/// The pixels that an overlay may change.
struct OverlayTarget {
  AppContext& ctx;
  im::WinSurface surface;
  const Region& region;
};

enum class LinkMark { Frame, Focused, Pressed };

/// Turns white paper green under the quadrilaterals.
void DrawHighlight(const OverlayTarget& target, PathRange quads, const WideMatrix& matrix);

/// A dashed line along the outermost pixels of the rectangle.
void DrawRubberBand(const OverlayTarget& target, const IntRect& band);

void DrawLinkFrame(const OverlayTarget& target, LinkMark mark, const FixedRect& link,
                   const WideMatrix& matrix);

}  // namespace qv::pdf::viewer
