#pragma once

#include <cstdint>

namespace qv::pdf::viewer {

class ActionQueueThread;
class DisplayEventCondenser;
class DocViewContext;
class LinkFocus;
class ViewCanvas;
class ViewUpdates;

/// What each visible page of a view draws with and reports to. The view owns all of it, and outlives its
/// pages.
struct PageSurroundings {
  DocViewContext& document;
  ViewUpdates& view;                      ///< The layout, and the library lock under which pixels are shown.
  ActionQueueThread& actions;             ///< Where a page posts the redraw of its selection.
  const ViewCanvas& canvas;               ///< The rubber band, which lies over the pages.
  const LinkFocus& links;                 ///< The focused link, and whether every link has a frame.
  DisplayEventCondenser& display_events;  ///< Told what a drawing could not show faithfully.
  const int32_t& glyph_size_threshold;    ///< As the view has it when a page or a form is played.
};

}  // namespace qv::pdf::viewer
