#pragma once

#include "pdf/viewer/doc_info_manager.h"
#include "pdf/viewer/page_overlays.h"
#include "pdf/viewer/page_surroundings.h"
#include "pdf/viewer/update_history.h"

namespace qv::pdf::viewer {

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

 private:
  friend class RenderPass;

  UpdateHistory::Change ChangeTo(const PagePlacement& placement, bool full_redraw) const;
  void ForgetBlankSheet() { blank_sheet_ = Region(ctx_); }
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
