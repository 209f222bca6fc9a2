#pragma once

#include "pdf/viewer/doc_info_manager.h"
#include "pdf/viewer/page_drawing.h"
#include "pdf/viewer/page_overlays.h"
#include "pdf/viewer/page_surroundings.h"
#include "pdf/viewer/update_history.h"

namespace qv::pdf::viewer {

/// Ends a pass whose page has moved on or left the view. It never reaches the host.
inline constexpr ErrorRecord kStalePage{"VisiblePage", 0};

/// A page whose cell is in view: where it lies on the back buffer, what the buffer still lacks of it, and the
/// worker that is making up for that.
///
/// A page that only moves keeps its pixels and its worker. One that needs other pixels than its worker is
/// drawing becomes stale: the worker is aborted, or, if it is the one that asks, starts again at its next
/// report.
class VisiblePage final : public RefCounted {
 public:
  /// The page is nowhere until `UpdateGeometry` places it.
  VisiblePage(AppContext& ctx, const PageSurroundings& surroundings, int32_t index);

  int32_t Index() const { return index_; }
  const PagePlacement& Placement() const { return placement_; }

  /// Puts the page where a redraw wants it, with a blank sheet in the exposed part of the surface, and brings
  /// its pixels along from a former surface. Raises `OutOfMemory`, after which it must be abandoned.
  void UpdateGeometry(const PagePlacement& placement, const Region& exposed, bool full_redraw);

  /// Takes the page off the back buffer for good.
  void Abandon();

  /// Whether a worker should take the page.
  bool NeedsRendering() const;

  /// Draws what the back buffer lacks, on a worker. After an error, what was drawn before it stays, and the
  /// page rests until the view changes.
  void Render();

  /// Shows the document's selection. It waits for the library lock.
  void RedrawSelection();

  /// Has the action thread do that, unless the page shows the selection already. Raises `OutOfMemory`.
  void PostRedrawSelection();

  /// Shows the view's focused link. The caller holds the library lock.
  void RedrawLinkOverlays();

  // What a pass, which draws into a buffer of its own, asks of its page.

  // The group of a pass holds the page's pixels counted from a corner of the pass's choosing, near its
  // area, so that the rasteriser sees small numbers however far down a long page the area lies. Moving by
  // whole pixels keeps every fraction, so the pixels are those of the page drawn from its own corner.

  /// Draws the content and the annotations into `group`, turned and placed as the page lies in the view.
  void DrawContent(im::TransparencyGroup& group, IntPoint corner, PageDrawing::Report report) const;

  /// Copies from `group` what lies within `painted` (in the group's pixels) and is no step back for the back
  /// buffer at `generation`, and draws the overlays over it. It waits for the library lock. Returns whether
  /// all of `painted` went. Raises `kStalePage`, after copying nothing if the page was stale already, and
  /// `OutOfMemory`.
  bool ShowRendered(im::TransparencyGroup& group, IntPoint corner, const IntRect& painted,
                    int32_t generation);

  /// Raises `kStalePage` once the page needs other pixels than those that the pass is drawing.
  void RaiseIfStale() const;

  /// Forgets that the back buffer got further than this generation, at which a pass failed.
  void Rewind(int32_t generation) { history_.Rewind(generation); }

  /// How far passes can get until the view changes: a page that shows this generation needs no more.
  void SetGoal(int32_t generation) { target_generation_ = generation; }

 private:
  UpdateHistory::Change ChangeTo(const PagePlacement& placement, bool full_redraw) const;
  void ForgetBlankSheet() { blank_sheet_ = Region(ctx_); }
  /// `ShowRendered` of a page that is not stale, under the lock.
  bool CopyRendered(im::TransparencyGroup& group, IntPoint corner, const IntRect& painted,
                    int32_t generation);
  void StopRendering();

  AppContext& ctx_;
  const PageSurroundings& surroundings_;
  const int32_t index_;
  const SharedRef<PageInfo> info_;

  PagePlacement placement_;
  GeometryRecord geometry_;  ///< What the placement was made from.
  PageOverlays overlays_;
  UpdateHistory history_;
  /// Where the back buffer shows the blank sheet of the placeholder, with no overlay but the rubber band, in
  /// the page's pixels. There a copy of paper that no mark has reached would change nothing.
  Region blank_sheet_;

  ThreadImpl* worker_ = nullptr;
  bool stale_ = false;
  bool held_back_ = false;  ///< A pass failed before it showed anything, and would only fail again.
  int32_t target_generation_ = UpdateHistory::kComplete;  ///< As far as the last pass could get.
};

}  // namespace qv::pdf::viewer
