/*
 * Takes a link target, an open action or a saved destination to a place in the view.
 * `GoToDestination` sorts targets by kind: names and strings are looked up to an array, arrays go
 * through `GoToExplicit` and `ParseExplicitDestination` to `GoToView`, and dictionaries run as
 * chains of actions that may come back to `GoToDestination`. The source page travels along, to
 * stand in for a missing page and to supply the anchor for missing parameters.
 */
#include "pdf/viewer/destination_follower.h"

#include "pdf/document/page_tree.h"
#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/navigator.h"

namespace qv::pdf::viewer {
namespace {

/// A chain of actions that is longer is taken to run in a circle.
constexpr int32_t kLongestChain = 64;

class ActionAction final : public Action {
 public:
  ActionAction(DestinationFollower& follower, const store::Object& target, int32_t source_page)
      : follower_(follower), target_(target), source_page_(source_page) {}

  void Run() override { follower_.GoToDestination(target_, source_page_); }

 private:
  DestinationFollower& follower_;
  store::Object target_;
  int32_t source_page_;
};

}  // namespace

store::DocumentStore& DestinationFollower::Store() const { return document_.Store(); }

void DestinationFollower::PostGoToDestination(const store::Object& target, int32_t source_page) {
  // Nothing of the target is looked up here, so a bad one shows up as an `OnViewError` from the
  // action fiber, not as an error to the caller.
  actions_.Post(New<ActionAction>(ctx_, *this, target, source_page));
}

void DestinationFollower::GoToDestination(const store::Object& target, int32_t source_page) {
  if (target.IsName()) {
    GoToExplicit(FindDestinationByName(Store(), target.AsName().Text()), source_page);
  } else if (target.IsString()) {
    GoToExplicit(FindDestinationByString(Store(), target.AsString().Text()), source_page);
  } else if (target.IsArray()) {
    GoToExplicit(target.AsArray(), source_page);
  } else if (target.IsDictionary()) {
    PerformAction(target.AsDictionary(), source_page);
  }
}

void DestinationFollower::PerformOpenAction() {
  // A null target matches no kind in `GoToDestination`, so it leaves the view as it is.
  GoToDestination(document::GetCatalog(Store()).Get("OpenAction"), 0);
}

void DestinationFollower::PerformAction(const store::Dictionary& action, int32_t source_page) {
  // A GoTo step reaches `GoToView`, which calls `Update` again inside this one.
  view_.Update([&] {
    store::Object next = action;
    for (int32_t length = 0; !next.IsNull(); ++length) {
      // Checked before the step runs: 64 steps take effect, and a 65th raises.
      if (length == kLongestChain) ThrowError(ctx_, RuntimeCode::StackExhausted);
      const store::Dictionary step = next.AsDictionary();
      PerformOneAction(step, source_page);
      // The next step starts from where this one led. After a GoTo to page 7, a following
      // destination with a null page means page 7, not the page of the link.
      source_page = view_.UpdateLayout().CurrentPage();
      next = step.Get("Next");
    }
  });
}

void DestinationFollower::PerformOneAction(const store::Dictionary& action, int32_t source_page) {
  const store::Name type = action.GetName("S");
  if (type == "GoTo") {
    const store::Object target = action.GetRequired("D");
    // A dictionary would be run as an action by `GoToDestination`, starting a new chain inside
    // this one with its own count, so a circle through D would escape the limit.
    Require(ctx_, !target.IsDictionary());
    GoToDestination(target, source_page);
  } else if (type == "GoToR") {
    // Names and strings are carried over as text, since they have to be looked up in the other
    // document.
    const Destination destination = MakeDestination(action.GetRequired("D"), source_page);
    document_.Host().OpenRemoteDocument(action.GetRequired("F"), destination);
  } else if (type == "URI") {
    Require(ctx_, action.Get("URI").IsString());
  }
}

Destination DestinationFollower::MakeDestination(const store::Object& value, int32_t source_page) {
  Destination destination(ctx_);
  if (value.IsName()) {
    destination.kind = Destination::Kind::Name;
    destination.name = ByteString(ctx_, value.AsName().Text());
  } else if (value.IsString()) {
    destination.kind = Destination::Kind::String;
    destination.name = ByteString(ctx_, value.AsString().Text());
  } else {
    const store::Array array = value.AsArray();
    destination.kind = Destination::Kind::Explicit;
    // The page must be a number here: a reference would point to an object of this document, not
    // of the one to be opened.
    destination.place = ParseExplicitDestination(array, array.GetInteger(0), source_page);
  }
  return destination;
}

void DestinationFollower::RestoreState(const Destination& destination) {
  switch (destination.kind) {
    case Destination::Kind::Name: return GoToExplicit(FindDestinationByName(Store(), destination.name), 0);
    case Destination::Kind::String:
      return GoToExplicit(FindDestinationByString(Store(), destination.name), 0);
    // Skips `ParseExplicitDestination`, so the anchor stays the one recorded where the destination
    // was made.
    case Destination::Kind::Explicit: return GoToView(destination.place);
    case Destination::Kind::None: return;
  }
}

void DestinationFollower::GoToExplicit(const store::Array& array, int32_t source_page) {
  // Read raw to keep a reference as it is, because `GetPageIndex` finds the page by its reference.
  const store::Object named = array.GetRaw(0);
  const int32_t page = named.IsNull()      ? source_page
                       : named.IsInteger() ? named.AsInteger()
                                           : document::GetPageIndex(Store(), named.AsReference());
  GoToView(ParseExplicitDestination(array, page, source_page));
}

ExplicitDestination DestinationFollower::ParseExplicitDestination(const store::Array& array, int32_t page,
                                                                  int32_t source_page) {
  ExplicitDestination destination = ReadFitAndParameters(array);
  const PageLayout& layout = view_.UpdateLayout();
  destination.page = page;
  // A source page outside the grid gives way to the current page.
  destination.default_anchor =
      layout.PageAnchor(layout.Grid().Contains(source_page) ? source_page : layout.CurrentPage());
  return destination;
}

// The anchor's top left corner as the reader sees it, given in unturned page space: the anchor is
// turned, its corner taken, and that point turned back. On a page turned a quarter clockwise this
// is the anchor's lower left corner, (x0, y0).
FixedPoint DestinationFollower::DefaultPoint(const ExplicitDestination& destination) const {
  const DocInfoManager& pages = document_.PageInfos();
  const Matrix turn = pages.Orientation(pages.PeekPageInfo(destination.page)).Linear();
  const FixedRect shown = TransformRectBounds(destination.default_anchor, turn);
  return TransformPoint({shown.x0, shown.y1}, MatrixInverse(ctx_, turn));
}

void DestinationFollower::GoToView(const ExplicitDestination& destination) {
  const int32_t page = destination.page;
  // A plain page number from an array has not been checked until here, and the page's information
  // is read next.
  if (!document_.PageInfos().PageAvailable(page)) ThrowError(ctx_, kPageNotAvailable);

  // The parameters are in the page's own space, and the view's in that space less the page's origin.
  const WidePoint origin = document_.PageInfos().GetPageInfo(page).origin;
  const auto& given = destination.parameters;
  // Subtracts before narrowing, so that large coordinates keep their value: 40,000 less an origin
  // of 39,900 is 100, though 40,000 alone does not fit 16.16. An absent value comes from the
  // anchor, which is already relative to the origin.
  const auto x = [&](size_t i, Fixed16_16 absent) {
    return given[i] ? (*given[i] - origin.x).Narrow() : absent;
  };
  const auto y = [&](size_t i, Fixed16_16 absent) {
    return given[i] ? (*given[i] - origin.y).Narrow() : absent;
  };
  const FixedPoint corner = DefaultPoint(destination);
  view_.Update([&] {
    switch (destination.fit) {
      case FitType::XYZ: {
        // The third parameter is a factor, not a position, so no origin is taken off. Absent or
        // zero, it keeps the present zoom.
        const Fixed16_16 zoom = given[2].value_or(WideFixed()).Narrow();
        if (zoom != 0_fx) navigator_.SetZoom(ZoomMode::Explicit, zoom);
        return navigator_.ScrollToPagePoint(page, {x(0, corner.x), y(1, corner.y)}, ScrollPlacement::TopLeft);
      }
      case FitType::Fit: return navigator_.FitPage(page);
      case FitType::FitH:
        // The zoom is set before the scrolling, as for XYZ. The first parameter of this kind is a
        // height, hence `y(0, ...)`.
        navigator_.SetZoom(ZoomMode::FitWidth);
        return navigator_.ScrollToPagePoint(page, {corner.x, y(0, corner.y)}, ScrollPlacement::TopLeft);
      case FitType::FitR: {
        const FixedRect& anchor = destination.default_anchor;
        // The parameters come as left, bottom, right and top, and each absent side is taken from
        // the anchor.
        const FixedRect rect = {x(0, anchor.x0), y(1, anchor.y0), x(2, anchor.x1), y(3, anchor.y1)};
        // Comes before `UpdateLayout`, so that the layout which maps the rectangle is the one
        // after the move to the page.
        navigator_.GoToPageIfOutsideGrid(page);
        return navigator_.ZoomToRect(view_.UpdateLayout().PageRectToLayout(page, rect), page);
      }
      case FitType::Unknown: return;
    }
  });
}

}  // namespace qv::pdf::viewer
