#include "pdf/viewer/pointer_input.h"

#include "pdf/viewer/page_view_context.h"
#include "pdf/viewer/text_selection.h"

namespace qv::pdf::viewer {

class PointerInput::MouseDownAction final : public Action {
 public:
  MouseDownAction(ToolMode tool, IntPoint point, SharedRef<PostedMove> move)
      : tool_(tool), point_(point), move_(std::move(move)) {}

  void Run(PageViewContext& view) override {
    PointerInput& pointer = view.Pointer();
    if (pointer.pending_down_.Get() == move_.Get()) pointer.pending_down_ = nullptr;
    pointer.MouseDown(tool_, point_);
    if (move_->point) pointer.MouseMove(*move_->point);
  }

 private:
  ToolMode tool_;
  IntPoint point_;
  const SharedRef<PostedMove> move_;
};

class PointerInput::MouseUpAction final : public Action {
 public:
  explicit MouseUpAction(IntPoint point) : point_(point) {}

  void Run(PageViewContext& view) override { view.Pointer().MouseUp(point_); }

 private:
  IntPoint point_;
};

class PointerInput::MouseAbortAction final : public Action {
 public:
  void Run(PageViewContext& view) override { view.Pointer().MouseAbort(); }
};

void PointerInput::PostMouseDown(ToolMode tool, IntPoint point) {
  SharedRef<PostedMove> move = New<PostedMove>(view_.Context());
  view_.Actions().Post(New<MouseDownAction>(view_.Context(), tool, point, move));
  pending_down_ = std::move(move);
}

void PointerInput::PostMouseMove(IntPoint point) {
  if (pending_down_) {
    pending_down_->point = point;
    return;
  }
  if (!press_) return;
  press_->moved = true;
  pending_move_ = point;
  view_.Actions().Wake();
}

void PointerInput::PostMouseUp(IntPoint point) {
  if (pending_down_ || press_) view_.Actions().Post(New<MouseUpAction>(view_.Context(), point));
  pending_down_ = nullptr;
}

void PointerInput::PostMouseAbort() {
  if (pending_down_ || press_) view_.Actions().Post(New<MouseAbortAction>(view_.Context()));
  pending_down_ = nullptr;
}

void PointerInput::HandlePendingMove() {
  if (const std::optional<IntPoint> point = std::exchange(pending_move_, std::nullopt)) MouseMove(*point);
}

BigPoint PointerInput::ToLayout(IntPoint point) {
  return view_.UpdateLayout().ViewRect().Origin() + BigPoint::From(point);
}

void PointerInput::MouseDown(ToolMode tool, IntPoint point) {
  // The release of the last press may have been lost.
  if (!view_.Canvas().RubberBand().IsEmpty()) SetRubberBand({});
  pending_move_.reset();
  press_ = Press{tool, point, ToLayout(point)};
  if (tool == ToolMode::ZoomRectangle) Drag(*press_, point);
  if (tool != ToolMode::Pan || view_.Links().PressLinkAt(press_->position)) return;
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
      if (!press.drag_anchor) return view_.Links().DragTo(ToLayout(point));
      if (!view_.Layout().Grid().Contains(press.drag_anchor->page)) return;
      return view_.ChangeLayout([&](LayoutSettings& settings) {
        settings.position = *press.drag_anchor;
        settings.position.offset = BigPoint::From(press.point) - BigPoint::From(point);
      });
    case ToolMode::SelectText: return SelectTextBetween(view_, press.position, ToLayout(point));
    case ToolMode::ZoomRectangle:
      return SetRubberBand(BigRect::FromCorners(press.position, ToLayout(point)).Normalize());
  }
}

void PointerInput::MouseUp(IntPoint point) {
  const std::optional<Press> press = std::exchange(press_, std::nullopt);
  if (!press) return;
  if (press->tool == ToolMode::ZoomRectangle) {
    const BigRect band = view_.Canvas().RubberBand();
    SetRubberBand({});
    view_.Navigation().ZoomToRect(band);
  } else if (press->tool == ToolMode::Pan && !press->drag_anchor) {
    view_.Links().ReleaseAt(ToLayout(point));
  } else if (press->moved) {
    Drag(*press, point);
  } else {
    view_.Document().ClearSelection();
  }
}

void PointerInput::MouseAbort() {
  const std::optional<Press> press = std::exchange(press_, std::nullopt);
  if (!press) return;
  switch (press->tool) {
    case ToolMode::Pan: return view_.Links().CancelPress();
    case ToolMode::SelectText: return view_.Document().ClearSelection();
    case ToolMode::ZoomRectangle: return SetRubberBand({});
  }
}

void PointerInput::SetRubberBand(const BigRect& band) {
  view_.DrawUnderLock([&] { view_.Canvas().SetRubberBand(band); });
}

}  // namespace qv::pdf::viewer
