#pragma once

#include "pdf/viewer/link_record.h"
#include "pdf/viewer/view_updates.h"

namespace qv::pdf::viewer {

class ActionQueueThread;
class DestinationFollower;
class DocViewContext;
class ViewCanvas;

enum class LinkMode {
  Inactive,     ///< The pointer never hits a link.
  FollowsView,  ///< A release drops the focus, and after a redraw some visible link has it.
  Sticky,       ///< The focus stays on a link after the release.
};

/// A view's links: the one that has the focus, the way to the next, and following them.
///
/// All but the settings, the accessors and `PostFollowLink` read the file or wait for the library lock, and
/// belong on the action thread. They raise `Malformed` for a damaged annotation, and leave the focus as it
/// was.
class LinkFocus {
 public:
  /// The links are those of `document` that `view` shows on the pages of `canvas`. Following one takes
  /// `destinations` there.
  LinkFocus(AppContext& ctx, ViewUpdates& view, DocViewContext& document, const ViewCanvas& canvas,
            ActionQueueThread& actions, DestinationFollower& destinations)
      : ctx_(ctx),
        view_(view),
        document_(document),
        canvas_(canvas),
        actions_(actions),
        destinations_(destinations) {}

  LinkMode Mode() const { return mode_; }
  void SetMode(LinkMode mode) { mode_ = mode; }

  /// Whether every link has a frame, and the focused one a frame of another colour.
  bool ShowsFrames() const { return shows_frames_; }
  void ShowFrames(bool show);

  const Optional<LinkRecord>& Focus() const { return focus_; }

  /// The focused link if any of it is in view, else null.
  const LinkRecord* VisibleFocus() const;

  void SetFocusedLink(Optional<LinkRecord> link);

  /// The first link at a position of layout space.
  Optional<LinkRecord> LinkAtPoint(BigPoint position) const;

  /// Moves the focus to the visible link that follows the focused one in reading order, or to the first if
  /// that is not in view; with no such link, drops it.
  void FocusNextLink();

  /// Gives a focus that has left the view to the first visible link, if the mode asks for that.
  void RefreshLinkFocus();

  /// Does nothing unless the focused link is in view.
  void FollowFocusedLink();
  void PostFollowLink();
  void FollowLink(int32_t page, const store::Dictionary& annotation);

  // The pointer.

  /// Returns whether a link is there, which is then focused and pressed.
  bool PressLinkAt(BigPoint position);
  /// The focused link is pressed while the pointer is over it.
  void DragTo(BigPoint position);
  /// Follows the focused link if the pointer is over it.
  void ReleaseAt(BigPoint position);
  /// Ends a press without following anything.
  void CancelPress();
  void SetPressed(bool pressed);

 private:
  bool IsOverFocus(BigPoint position) const;
  LinkPosition PositionOf(const LinkRecord& link) const;
  void RedrawLinkOverlays();

  AppContext& ctx_;
  ViewUpdates& view_;
  DocViewContext& document_;
  const ViewCanvas& canvas_;
  ActionQueueThread& actions_;
  DestinationFollower& destinations_;
  LinkMode mode_ = LinkMode::Inactive;
  bool shows_frames_ = false;
  Optional<LinkRecord> focus_;
};

}  // namespace qv::pdf::viewer
