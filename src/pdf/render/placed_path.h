// A path of the display list, placed for the rasteriser.
#pragma once

#include "pdf/render/gstate.h"
#include "runtime/optional.h"

namespace qv::pdf::render {

/// Points and the 16.16 matrix that maps them to the device, which is what the rasteriser and the stroker
/// take. The numbers of the points are those of user space scaled down by 2 to the `shift`.
struct PlacedPath {
  PathRange points;
  Matrix matrix;
  uint8_t shift = 0;
};

/// The point that `m` maps to the middle of `clip`, in the space that it maps from; the origin when `m` is
/// singular.
Point<double> PointAtMiddle(const WideMatrix& m, const IntRect& clip);

/// Places points that `m` maps to the device. Where `m` fits 16.16, which is nearly always, the points stay
/// where they are. Otherwise they are rebased into `room`, on whole coordinates near the point that maps to
/// the middle of `clip`, so that the map's translation is that of a point in view; this is exact. A path so
/// far away that even that does not fit has no points. `room` is made only when it is needed.
PlacedPath PlaceNear(AppContext& ctx, PathRange points, const WideMatrix& m, const IntRect& clip,
                     Optional<PathPoints>& room);

/// The same for a path of the display list, whose points lie in `frame`, near the state's clip.
PlacedPath PlacePath(AppContext& ctx, const GState& state, PathRange points, const PathFrame& frame,
                     Optional<PathPoints>& room);

}  // namespace qv::pdf::render
