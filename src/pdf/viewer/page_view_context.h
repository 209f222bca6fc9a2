#pragma once

#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/destination_follower.h"
#include "pdf/viewer/display_event_condenser.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/link_focus.h"
#include "pdf/viewer/navigator.h"
#include "pdf/viewer/page_layout.h"
#include "pdf/viewer/pointer_input.h"
#include "pdf/viewer/render_pool.h"
#include "pdf/viewer/view_canvas.h"
#include "pdf/viewer/view_updates.h"
#include "runtime/semaphore.h"

namespace qv::pdf::viewer {

/// One view onto an open document. It owns the parts that a view is made of and keeps them in step:
///
///     Navigation, Destinations, Pointer  ->  Layout  ->  Canvas  ->  the host's window
///                                                          ^
///                                                     render pool
///
/// A change is laid out, redrawn and shown at once where that can be done without waiting, and otherwise by
/// the action thread's idle work. A redraw only moves pixels and puts blank sheets where pages will be; the
/// pool draws the pages while the host pumps the scheduler.
///
/// Each part is handed the siblings that it calls, and this context as the `ViewUpdates` that keeps them in
/// step; the canvas hands its pages the `PageSurroundings` kept here. No part follows those references while
/// it is built, so it may be handed a sibling that is built after it. The fibers are built last, and so go
/// first, before anything that they use.
///
/// The document and the host outlive it. Destroying it aborts its fibers.
class PageViewContext final : private DocViewContextListener,
                              private PageGeometryListener,
                              private ViewUpdates,
                              private IdleWork {
 public:
  /// Starts at `destination` if there is one, and else where the document's open action leads; if either
  /// fails, at the first page. Raises `OutOfMemory` and `OperationFailed`.
  PageViewContext(AppContext& ctx, DocViewContext& document, CTessikViewBase& host, ViewSize size,
                  const ScrollBars& scroll_bars = {}, const Destination* destination = nullptr);
  PageViewContext(const PageViewContext&) = delete;

  AppContext& Context() const { return ctx_; }
  DocViewContext& Document() const { return document_; }
  CTessikViewBase& Host() const { return host_; }

  Navigator& Navigation() { return navigator_; }
  DestinationFollower& Destinations() { return destinations_; }
  LinkFocus& Links() { return links_; }
  PointerInput& Pointer() { return pointer_; }
  ActionQueueThread& Actions() { return actions_; }
  ViewCanvas& Canvas() { return canvas_; }
  DisplayEventCondenser& DisplayEvents() { return display_events_; }

  /// What the window shows. The surface is replaced from time to time.
  const OffscreenSurface& BackBuffer() const { return canvas_.Surface(); }

  /// The layout as it was last worked out, and as it is with every change so far.
  const PageLayout& Layout() const override { return layout_; }
  const PageLayout& UpdateLayout() override;

  /// Keeps the top left corner on the same spot of the document.
  void SetViewSize(ViewSize size);

  /// Text that is lower than this many pixels is drawn as bars. It starts as 0, and holds for what is drawn
  /// next.
  void SetGlyphSizeThreshold(int32_t pixels) { glyph_size_threshold_ = pixels; }

  /// Has every visible page drawn again.
  void ForceFullRedraw() override;

  /// Makes several changes as one: nothing is redrawn or shown until the outermost update ends. If an error
  /// ends it, the idle work does that.
  void Update(FunctionRef<void()> changes) override;

  /// An update that changes what the layout is asked for.
  void ChangeLayout(FunctionRef<void(LayoutSettings&)> change) override;

  /// Waits for the library lock, which guards the canvas, lets `draw` change the back buffer, and shows the
  /// result. For fibers only. No redraw happens while `draw` runs, even if it yields.
  void DrawUnderLock(FunctionRef<void()> draw) override;

 private:
  class UpdateSelectionAction;

  void SelectionChanged() override;
  void GeometryChanged() override;
  void RedrawSelection();

  /// Does whatever is pending unless an update is open. Returns false if another thread has the lock.
  bool TryToRefresh();
  void Redraw();
  void NotifyView();
  void DoIdleWork() override;

  AppContext& ctx_;
  DocViewContext& document_;
  CTessikViewBase& host_;

  int32_t update_depth_ = 0;
  bool redraw_needed_ = true;
  bool full_redraw_needed_ = false;
  bool redraw_unfinished_ = false;
  bool notification_needed_ = true;
  bool pages_changed_ = false;  ///< A redraw has happened since the last idle work.
  int32_t glyph_size_threshold_ = 0;

  Semaphore library_lock_;
  DisplayEventCondenser display_events_;
  PageLayout layout_;
  Navigator navigator_{*this, document_.PageInfos()};
  DestinationFollower destinations_{ctx_, *this, document_, navigator_, actions_};
  LinkFocus links_{ctx_, *this, document_, canvas_, actions_, destinations_};
  PointerInput pointer_{ctx_, *this, document_, canvas_, actions_, links_, navigator_};
  const PageSurroundings page_surroundings_{
      document_, *this, actions_, canvas_, links_, display_events_, glyph_size_threshold_};
  ViewCanvas canvas_{ctx_, layout_, page_surroundings_};

  // The fibers go first, and the workers before the action thread, which they wake as they unwind.
  ActionQueueThread actions_{ctx_, host_, *this};
  RenderPool render_pool_{ctx_, host_, canvas_, actions_};
};

}  // namespace qv::pdf::viewer
