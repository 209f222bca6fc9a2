// Takes a view to a document's destinations, and performs the actions of links.
#pragma once

#include "pdf/viewer/destination.h"
#include "pdf/viewer/view_updates.h"

namespace qv::pdf::viewer {

class ActionQueueThread;
class DocViewContext;
class Navigator;

/// The destination's page is not in the document.
inline constexpr ErrorRecord kPageNotAvailable{"PDFViewer", 1};

/// Takes a view to a document's destinations and performs its actions: GoTo and GoToR, with their Next
/// chains. Actions of other types do nothing.
///
/// All but `PostGoToDestination` read the file, may wait for the host, and belong on a fiber. They raise
/// `kPageNotAvailable`, `Malformed` for what makes no sense and `StackExhausted` for a chain without end.
/// `source_page` is where the reader comes from; it supplies what a destination leaves open.
class DestinationFollower {
 public:
  /// Moves the view of `document` with `navigator`, and posts to `actions`.
  DestinationFollower(AppContext& ctx, ViewUpdates& view, DocViewContext& document, Navigator& navigator,
                      ActionQueueThread& actions)
      : ctx_(ctx), view_(view), document_(document), navigator_(navigator), actions_(actions) {}

  /// `target` is a destination in any of its forms, or an action. Anything else does nothing.
  void GoToDestination(const store::Object& target, int32_t source_page);

  /// Has the action thread do the same.
  void PostGoToDestination(const store::Object& target, int32_t source_page);

  void PerformAction(const store::Dictionary& action, int32_t source_page);
  void PerformOpenAction();

  /// Shows the destination with which another document has sent the reader here.
  void RestoreState(const Destination& destination);

  void GoToView(const ExplicitDestination& destination);

 private:
  void PerformOneAction(const store::Dictionary& action, int32_t source_page);
  void GoToExplicit(const store::Array& array, int32_t source_page);
  ExplicitDestination ParseExplicitDestination(const store::Array& array, int32_t page, int32_t source_page);
  Destination MakeDestination(const store::Object& value, int32_t source_page);

  /// The corner of the default anchor that shows at the top left.
  FixedPoint DefaultPoint(const ExplicitDestination& destination) const;

  store::DocumentStore& Store() const;

  AppContext& ctx_;
  ViewUpdates& view_;
  DocViewContext& document_;
  Navigator& navigator_;
  ActionQueueThread& actions_;
};

}  // namespace qv::pdf::viewer
