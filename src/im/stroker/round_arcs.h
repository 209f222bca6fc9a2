#pragma once

#include "im/stroker/stroke_output.h"

namespace qv::im::stroker::stroker_detail {

/// Continues the outline from center + from to center + to, which are equally long, turning right: in one,
/// two or four cubics of at most a quarter circle each.
void RoundArcs(StrokeOutput& out, Vector2 center, Vector2 from, Vector2 to);

/// The same from center + radius to the opposite point.
void HalfCircleArcs(StrokeOutput& out, Vector2 center, Vector2 radius);

}  // namespace qv::im::stroker::stroker_detail
