/*
 * Holds the pixels of a view in memory and puts off painting white paper. Areas that need paper
 * are recorded as owed; drawing that covers them strikes them off, and what remains is filled in
 * one go. Scrolling and stretching read pixels, so they settle the debt of the surface they read
 * from first.
 */
#include "pdf/viewer/offscreen_surface.h"

#include <cstring>

namespace qv::pdf::viewer {
namespace {

constexpr ptrdiff_t kRowAlignment = 4;

// Rounds a row up to a multiple of 4 bytes, so 10 become 12. A width of 0 counts as 1, which keeps
// the stride positive.
ptrdiff_t RowStrideFor(int32_t width) {
  const ptrdiff_t bytes = ptrdiff_t{std::max(width, 1)} * OffscreenSurface::kBytesPerPixel;
  return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

uint8_t* AllocateRows(AppContext& ctx, ptrdiff_t row_stride, int32_t height) {
  void* rows = ctx.Traits().AllocateMemory(
      CheckedMul(ctx, row_stride, std::max(height, 1), RuntimeCode::OperationFailed));
  if (!rows) ThrowError(ctx, RuntimeCode::OperationFailed);
  return static_cast<uint8_t*>(rows);
}

/// One direction of a stretch: the pixels that have a source, and which that is.
class StretchAxis {
 public:
  // A half-open range of pixels that may reach beyond its surface, whose size is surface_extent.
  struct Interval {
    int32_t start;
    int32_t end;
    int32_t surface_extent;
  };

  // Clips the range to the target surface, then trims pixels whose source lies outside the source
  // surface. The mapping never runs backwards, so checking the two ends covers all between. The
  // range to must not be empty, as its length is a divisor; first_ at or past end_ means nothing
  // to copy.
  StretchAxis(Interval from, Interval to)
      : from_(from), to_(to), first_(std::max(to.start, 0)), end_(std::min(to.end, to.surface_extent)) {
    while (first_ < end_ && SourceOf(first_) < 0) ++first_;
    while (first_ < end_ && SourceOf(end_ - 1) >= from.surface_extent) --end_;
  }

  int32_t First() const { return first_; }
  int32_t End() const { return end_; }

  /// The source pixel under the centre of a pixel.
  int32_t SourceOf(int32_t pixel) const {
    // Counts in half pixels to stay with integers. Stretching 0 to 2 over 0 to 4, pixel 1 gives 3
    // * 2 / 8 = 0 and pixel 2 gives 5 * 2 / 8 = 1.
    const int64_t half_pixels = 2 * (int64_t{pixel} - to_.start) + 1;
    return Saturate32(from_.start + half_pixels * Length(from_) / (2 * Length(to_)));
  }

 private:
  static int64_t Length(Interval interval) { return IntSubSat(interval.end, interval.start); }

  Interval from_;
  Interval to_;
  int32_t first_;
  int32_t end_;
};

}  // namespace

// Members are initialized in order of declaration, so row_stride_ has to be declared ahead of
// bits_, which is sized from it.
OffscreenSurface::OffscreenSurface(AppContext& ctx, ViewSize size)
    : ctx_(ctx),
      size_(size),
      row_stride_(RowStrideFor(size.width)),
      bits_(AllocateRows(ctx, row_stride_, size.height)) {}

void OffscreenSurface::OwePaper(const Region& area) {
  owed_paper_ = Owes() ? Region::Combine(ctx_, owed_paper_, area, RegionOperation::Union) : area;
}

im::WinSurface OffscreenSurface::CoverTarget(const IntRect& band, const Region& area, IntPoint origin) {
  const IntPoint back = {IntSubSat(0, origin.x), IntSubSat(0, origin.y)};
  const IntRect reach = IntersectRect(band, area.Bounds());
  // The caller has to paint all of the area within the band, because its paper is struck off here
  // and will not be filled later. With an origin of (100, 50), the area moves by (-100, -50) into
  // the surface's own coordinates.
  if (Owes() && !IntersectRect(owed_paper_.Bounds(), OffsetRectSaturating(reach, back.x, back.y)).IsEmpty()) {
    Region covered = reach == area.Bounds()
                         ? area
                         : Region::Combine(ctx_, area, Region(ctx_, reach), RegionOperation::Intersection);
    covered.Translate(back);
    owed_paper_.CombineWith(covered, RegionOperation::Difference);
  }
  return Covering(origin);
}

// Const so that StretchFrom can settle the debt of a source it only reads.
void OffscreenSurface::FillOwedPaper() const {
  im::FillSurfaceRect(Covering({}), im::kWhite, Bounds(), owed_paper_);
  owed_paper_ = Region(ctx_);
}

void OffscreenSurface::Scroll(IntPoint distance) {
  // The part of the surface whose new pixels come from inside it: a move by 30 across a width of
  // 100 keeps 30 to 100, read from 0 to 70. The strip uncovered keeps its old pixels.
  const IntRect kept = IntersectRect(Bounds(), OffsetRectSaturating(Bounds(), distance.x, distance.y));
  if (kept.IsEmpty() || distance == IntPoint{}) return;
  // The owed region does not move with the pixels, so it is filled before they do.
  if (Owes()) FillOwedPaper();
  const size_t row_bytes = static_cast<size_t>(kept.x1 - kept.x0) * kBytesPerPixel;
  for (int32_t i = 0; i < kept.y1 - kept.y0; ++i) {
    // Against the direction of the move, so that no row is overwritten before it has been read.
    const int32_t y = distance.y > 0 ? kept.y1 - 1 - i : kept.y0 + i;
    // Source and destination overlap within a row when the move is purely sideways, which memcpy
    // does not allow.
    std::memmove(PixelAt(kept.x0, y), PixelAt(kept.x0 - distance.x, y - distance.y), row_bytes);
  }
}

IntRect OffscreenSurface::StretchFrom(const OffscreenSurface& source, const IntRect& from,
                                      const IntRect& to) {
  if (source.Owes()) source.FillOwedPaper();
  if (from.IsEmpty() || to.IsEmpty()) return {};
  const StretchAxis columns({from.x0, from.x1, source.size_.width}, {to.x0, to.x1, size_.width});
  const StretchAxis rows({from.y0, from.y1, source.size_.height}, {to.y0, to.y1, size_.height});
  if (columns.First() >= columns.End() || rows.First() >= rows.End()) return {};

  // The source column for each target column is worked out once and reused for every row.
  MemoryBuffer<int32_t> source_columns(ctx_, columns.End() - columns.First());
  for (int32_t x = columns.First(); int32_t & source_x : source_columns) source_x = columns.SourceOf(x++);

  for (int32_t y = rows.First(); y < rows.End(); ++y) {
    const uint8_t* source_row = source.PixelAt(0, rows.SourceOf(y));
    uint8_t* pixel = PixelAt(columns.First(), y);
    for (const ptrdiff_t source_x : source_columns) {
      std::memcpy(pixel, source_row + source_x * kBytesPerPixel, kBytesPerPixel);
      pixel += kBytesPerPixel;
    }
  }
  const IntRect written = {columns.First(), rows.First(), columns.End(), rows.End()};
  // Only the pixels really written lose their debt; the rest of the requested rectangle still owes
  // paper.
  if (Owes()) owed_paper_.CombineWith(Region(ctx_, written), RegionOperation::Difference);
  return written;
}

}  // namespace qv::pdf::viewer
