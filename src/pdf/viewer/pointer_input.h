// Turns the pointer of a view's window into panning, presses on links, selections and zooms.
#pragma once

#include <optional>

#include "pdf/viewer/view_updates.h"
#include "runtime/shared_ref.h"

namespace qv::pdf::viewer {

class ActionQueueThread;
class DocViewContext;
class LinkFocus;
class Navigator;
class ViewCanvas;

/// What dragging does.
enum class ToolMode { Pan, SelectText, ZoomRectangle };

/// Turns the pointer of a view's window into panning, presses on links, selections and zooms.
///
/// The host posts its events, in the window's pixels, and they are handled on the action thread. Of the moves
/// that arrive before one is handled, only the last counts. Posting raises `OutOfMemory`.
class PointerInput {
 public:
  /// Moves `view` with `navigator`, presses the links of `links`, selects in `document`, and draws the
  /// zoom tool's outline on `canvas`. The events go through `actions`.
  PointerInput(AppContext& ctx, ViewUpdates& view, DocViewContext& document, ViewCanvas& canvas,
               ActionQueueThread& actions, LinkFocus& links, Navigator& navigator)
      : ctx_(ctx),
        view_(view),
        document_(document),
        canvas_(canvas),
        actions_(actions),
        links_(links),
        navigator_(navigator) {}

  void PostMouseDown(ToolMode tool, IntPoint point);
  void PostMouseMove(IntPoint point);

  /// These are ignored without a press.
  void PostMouseUp(IntPoint point);
  void PostMouseAbort();

  /// Part of the view's idle work.
  void HandlePendingMove();

 private:
  class MouseDownAction;
  class MouseUpAction;
  class MouseAbortAction;

  struct Press {
    ToolMode tool;
    IntPoint point;
    BigPoint position;                               ///< In layout space.
    std::optional<ViewPositionRequest> drag_anchor;  ///< Absent unless the press pans.
    bool moved = false;
  };

  void MouseDown(ToolMode tool, IntPoint point);
  void MouseMove(IntPoint point);
  void MouseUp(IntPoint point);
  void MouseAbort();

  /// Makes the view follow the pointer as the press asks.
  void Drag(const Press& press, IntPoint point);
  void SetRubberBand(const BigRect& band);
  BigPoint ToLayout(IntPoint point);

  /// The last move that arrived after a press was posted and before it was handled. The posted press holds
  /// it, and so does the pointer while it still collects moves for that press.
  struct PostedMove final : RefCounted {
    PostedMove() = default;

    std::optional<IntPoint> point;
  };

  AppContext& ctx_;
  ViewUpdates& view_;
  DocViewContext& document_;
  ViewCanvas& canvas_;
  ActionQueueThread& actions_;
  LinkFocus& links_;
  Navigator& navigator_;
  std::optional<Press> press_;
  SharedRef<PostedMove> pending_down_;  ///< That of a press posted, not yet run, and still collecting moves.
  std::optional<IntPoint> pending_move_;
};

}  // namespace qv::pdf::viewer
