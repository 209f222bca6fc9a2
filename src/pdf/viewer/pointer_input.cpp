/*
 * Turns posted pointer events into presses that pan, follow links, select text or zoom. Presses,
 * releases and aborts are queued as actions, but moves only overwrite the last one: in the
 * PostedMove shared with a press that has not run yet, and afterwards in `pending_move_`, which
 * the idle work picks up. `press_` lives from the handled MouseDown until MouseUp or MouseAbort
 * takes it, and moves without it are dropped.
 */
#include "pdf/viewer/pointer_input.h"

#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/link_focus.h"
#include "pdf/viewer/navigator.h"
#include "pdf/viewer/view_canvas.h"
#include "pdf/viewer/text_selection.h"

namespace qv::pdf::viewer {

class PointerInput::MouseDownAction final : public Action {
 public:
  MouseDownAction(PointerInput& pointer, ToolMode tool, IntPoint point, SharedRef<PostedMove> move)
      : pointer_(pointer), tool_(tool), point_(point), move_(std::move(move)) {}

  void Run() override {
    // If a second press was posted before this one ran, `pending_down_` is already the second's
    // and must go on collecting its moves.
    if (pointer_.pending_down_.Get() == move_.Get()) pointer_.pending_down_ = nullptr;
    pointer_.MouseDown(tool_, point_);
    if (move_->point) pointer_.MouseMove(*move_->point);
  }

 private:
  PointerInput& pointer_;
  ToolMode tool_;
  IntPoint point_;
  const SharedRef<PostedMove> move_;
};

class PointerInput::MouseUpAction final : public Action {
 public:
  MouseUpAction(PointerInput& pointer, IntPoint point) : pointer_(pointer), point_(point) {}

  void Run() override { pointer_.MouseUp(point_); }

 private:
  PointerInput& pointer_;
  IntPoint point_;
};

class PointerInput::MouseAbortAction final : public Action {
 public:
  explicit MouseAbortAction(PointerInput& pointer) : pointer_(pointer) {}

  void Run() override { pointer_.MouseAbort(); }

 private:
  PointerInput& pointer_;
};

void PointerInput::PostMouseDown(ToolMode tool, IntPoint point) {
  SharedRef<PostedMove> move = New<PostedMove>(ctx_);
  actions_.Post(New<MouseDownAction>(ctx_, *this, tool, point, move));
  // Set last, so that a failed post leaves no move collector without an action.
  pending_down_ = std::move(move);
}

void PointerInput::PostMouseMove(IntPoint point) {
  if (pending_down_) {
    pending_down_->point = point;
    return;
  }
  if (!press_) return;
  // Marked here and not just in MouseMove, because the release may be handled before the pending
  // move, and would otherwise pass for a click.
  press_->moved = true;
  pending_move_ = point;
  actions_.Wake();
}

void PointerInput::PostMouseUp(IntPoint point) {
  if (pending_down_ || press_) actions_.Post(New<MouseUpAction>(ctx_, *this, point));
  // Ends the collecting, so that later moves cannot alter the queued press, which keeps its own
  // reference to the last move before the release.
  pending_down_ = nullptr;
}

void PointerInput::PostMouseAbort() {
  if (pending_down_ || press_) actions_.Post(New<MouseAbortAction>(ctx_, *this));
  pending_down_ = nullptr;
}

void PointerInput::HandlePendingMove() {
  if (const std::optional<IntPoint> point = std::exchange(pending_move_, std::nullopt)) MouseMove(*point);
}

BigPoint PointerInput::ToLayout(IntPoint point) {
  // With the view's corner at (0, 1000) in layout space, window point (30, 40) becomes (30, 1040).
  return view_.UpdateLayout().ViewRect().Origin() + BigPoint::From(point);
}

void PointerInput::MouseDown(ToolMode tool, IntPoint point) {
  // The release of the last press may have been lost.
  if (!canvas_.RubberBand().IsEmpty()) SetRubberBand({});
  // A move left over from the previous press must not drag this one.
  pending_move_.reset();
  press_ = Press{tool, point, ToLayout(point)};
  if (tool == ToolMode::ZoomRectangle) Drag(*press_, point);
  // A press on a link leaves `drag_anchor` absent, which is how Drag and MouseUp tell it from
  // panning.
  if (tool != ToolMode::Pan || links_.PressLinkAt(press_->position)) return;
  const PageLayout& layout = view_.UpdateLayout();
  press_->drag_anchor = layout.CaptureViewPosition(ViewPositionRequest::Kind::CenterAnchor,
                                                   layout.PageAtPoint(press_->position).page);
}

void PointerInput::MouseMove(IntPoint point) {
  if (!press_) return;
  press_->moved = true;
  Drag(*press_, point);
}

void PointerInput::Drag(const Press& press, IntPoint point) {
  switch (press.tool) {
    case ToolMode::Pan:
      if (!press.drag_anchor) return links_.DragTo(ToLayout(point));
      // The layout may have changed since the press and no longer hold the anchor's page.
      if (!view_.Layout().Grid().Contains(press.drag_anchor->page)) return;
      return view_.ChangeLayout([&](LayoutSettings& settings) {
        settings.position = *press.drag_anchor;
        // Counted from the press, not from the last move, so skipped moves add no error: pressed
        // at (100, 200) and now at (90, 150) gives (10, 50). Window pixels are used because layout
        // coordinates shift as the view pans.
        settings.position.offset = BigPoint::From(press.point) - BigPoint::From(point);
      });
    case ToolMode::SelectText:
      return SelectTextBetween(document_, view_.UpdateLayout(), press.position, ToLayout(point));
    case ToolMode::ZoomRectangle:
      return SetRubberBand(BigRect::FromCorners(press.position, ToLayout(point)).Normalize());
  }
}

void PointerInput::MouseUp(IntPoint point) {
  // Taken out first, so the press is over even if what follows fails.
  const std::optional<Press> press = std::exchange(press_, std::nullopt);
  if (!press) return;
  if (press->tool == ToolMode::ZoomRectangle) {
    // Copied before the outline is cleared, which empties the canvas's band.
    const BigRect band = canvas_.RubberBand();
    SetRubberBand({});
    navigator_.ZoomToRect(band);
  } else if (press->tool == ToolMode::Pan && !press->drag_anchor) {
    links_.ReleaseAt(ToLayout(point));
  } else if (press->moved) {
    // The last move may still be pending, so the drag is finished at the release point.
    Drag(*press, point);
  } else {
    document_.ClearSelection();
  }
}

// A pan stays where it has got to; only a link press, the selection or the outline is undone.
void PointerInput::MouseAbort() {
  const std::optional<Press> press = std::exchange(press_, std::nullopt);
  if (!press) return;
  switch (press->tool) {
    case ToolMode::Pan: return links_.CancelPress();
    case ToolMode::SelectText: return document_.ClearSelection();
    case ToolMode::ZoomRectangle: return SetRubberBand({});
  }
}

void PointerInput::SetRubberBand(const BigRect& band) {
  // Waits for the library lock, so it may be reached only from a fiber, as the posted actions are.
  view_.DrawUnderLock([&] { canvas_.SetRubberBand(band); });
}

}  // namespace qv::pdf::viewer
