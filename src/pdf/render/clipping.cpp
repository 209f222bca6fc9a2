/*
 * Narrows the clip for paths, form boxes and text, and plays the content that each one governs.
 * Each route intersects a new region with the current clip_, installs it for the length of a
 * nested play and puts the old one back on return, so clips nest as the calls do. Path and form
 * clips also narrow the device clip box of the graphics state.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "im/bezier_raster_painter.h"
#include "im/text/text_clip_collector.h"
#include "pdf/content/path_builder.h"
#include "pdf/content/replay.h"
#include "pdf/render/placed_path.h"
#include "pdf/render/rect_path.h"
#include "pdf/render/render_consumer.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::render {

using im::ClipRegion;

void RenderConsumer::ApplyClip(content::DLReplayCursors& cursors, const content::PaintedPath& path) {
  ClipRegion region =
      path.visible ? IntersectWithPath(clip_, path.points, path.frame, *path.use.clip) : ClipRegion();
  // Looking ahead saves a level of recursion for each clip of a series.
  ClipLookAhead(*this, cursors, [&](PathRange next, FillRule rule, const PathFrame& frame) {
    // Each further clip is cut from the region so far, with its own fill rule, so three clips in a
    // row end as one region and one nested play.
    region = IntersectWithPath(region, next, frame, rule);
  });

  PlayWithin(region, [&] { PlayClipped(region, cursors.Segment(), cursors); });
}

void RenderConsumer::PlayWithin(const ClipRegion& region, FunctionRef<void()> play) {
  GState& state = State();
  // The old box is captured before the new one is set, and goes back however play ends. Only the
  // box is handled here: clip_ is set by PlayClipped for paths and by ClipToFormBox for forms.
  const Finally restore_box([&state, box = state.DeviceClipBox()] { state.SetDeviceClipBox(box); });
  state.SetDeviceClipBox(region.Bounds());
  play();
}

void RenderConsumer::ClipToFormBox(const Rect<WideFixed>& box, FunctionRef<void()> play) {
  // A box with no area clips nothing, as writers who leave it at zeros expect.
  const WidePoint extent = {box.x1 - box.x0, box.y1 - box.y0};
  if (extent.x == WideFixed() || extent.y == WideFixed()) return play();
  RunWithEnoughStack(Context(), [&] {
    const ClipRegion region = IntersectWithBox(box, extent);
    const ScopedValue current(clip_, region);
    PlayWithin(region, play);
  });
}

ClipRegion RenderConsumer::IntersectWithBox(const Rect<WideFixed>& box, WidePoint extent) {
  // A box upright on the device, as nearly every form's is, clips at the whole pixels that it touches, as the
  // same rectangle given as a path would; a form is often a small mark drawn many times over.
  const WideMatrix& m = State().WideCtm();
  const WideFixed zero;
  // The first case covers scaling and mirroring, the second quarter turns. In both, the box's
  // sides stay parallel to the pixel grid, so two opposite corners are enough to place it.
  if ((m.b == zero && m.c == zero) || (m.a == zero && m.d == zero)) {
    std::array<double, 2> xs{}, ys{};
    for (int corner = 0; corner < 2; ++corner) {
      const double x = (corner ? box.x1 : box.x0).ToDouble();
      const double y = (corner ? box.y1 : box.y0).ToDouble();
      xs[corner] = m.a.ToDouble() * x + m.c.ToDouble() * y + m.e.ToDouble();
      ys[corner] = m.b.ToDouble() * x + m.d.ToDouble() * y + m.f.ToDouble();
    }
    // Converting a double beyond the range of int32_t is undefined, so a huge box is clamped
    // first.
    const auto pixel = [](double at) {
      return static_cast<int32_t>(std::clamp(at, double{INT32_MIN}, double{INT32_MAX}));
    };
    // A mirror or a turn may swap the corners, hence min and max. Rounding goes outwards: edges at
    // 0.5 and 20.5 give pixels 0 to 21.
    const IntRect rect = {pixel(std::floor(std::min(xs[0], xs[1]))),
                          pixel(std::floor(std::min(ys[0], ys[1]))), pixel(std::ceil(std::max(xs[0], xs[1]))),
                          pixel(std::ceil(std::max(ys[0], ys[1])))};
    // When the box encloses the whole current clip, the intersection would change nothing, so no
    // region is built.
    if (rect.Contains(clip_.Bounds())) return clip_;
    return ClipRegion::Combine(Context(), Context().Arena(), im::ClipOperation::Intersection,
                               ClipRegion::InitFromRect(rect), clip_);
  }
  constexpr size_t kPointsOfARectangle = 5;
  PathPoints points(Context(), kPointsOfARectangle);
  content::PathBuilder outline(points);
  outline.Rectangle({box.x0, box.y0}, extent);
  return IntersectWithPath(clip_, points.All(), outline.Frame(), FillRule::NonZero);
}

ClipRegion RenderConsumer::IntersectWithPath(const ClipRegion& region, PathRange path, const PathFrame& frame,
                                             FillRule rule) {
  // Intersecting can only remove pixels, so an empty region needs no path placed.
  if (region.Bounds().IsEmpty()) return region;
  TransientHeap& arena = Context().Arena();
  Optional<PathPoints> room;
  const PlacedPath placed = PlacePath(Context(), State(), path, frame, room);
  // A path that lands as an upright rectangle skips the rasteriser; either fill rule would cover
  // the same area, so the rule is not consulted.
  if (const std::optional<IntRect> rect = IsAxisAlignedRectPath(placed.matrix, placed.points)) {
    return ClipRegion::Combine(Context(), arena, im::ClipOperation::Intersection,
                               ClipRegion::InitFromRect(*rect), region);
  }
  return im::MakeClipRegionFromPath(arena, region, placed.points, placed.matrix, rule);
}

void RenderConsumer::BeginTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors,
                                     content::TextObjectStart start) {
  // Each object has its own collector, or the text in a glyph procedure would clip to the glyphs around it.
  im::TextClipCollector collector(Context());
  const ScopedValue current(text_clip_, &collector);
  GStateConsumer::BeginTextObject(segment, cursors, start);
}

void RenderConsumer::EndTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors) {
  // The pointer is cleared before anything else is played, so that what follows the text object
  // does not collect into it. The collector itself is a local of BeginTextObject, which must still
  // be running.
  im::TextClipCollector& collector = *std::exchange(text_clip_, nullptr);
  if (!collector.Clips()) return;
  const ClipRegion region = collector.TakeRegion(clip_);
  // The text clip governs what comes after the object, so it is the parent segment that plays on
  // under the new region.
  RunWithEnoughStack(Context(), [&] { PlayClipped(region, *segment.parent, cursors); });
}

void RenderConsumer::PlayClipped(const ClipRegion& region, content::DLSegment& segment,
                                 content::DLReplayCursors& cursors) {
  const ScopedValue current(clip_, region);
  PlaySegment(segment, *this, cursors);
}

}  // namespace qv::pdf::render
