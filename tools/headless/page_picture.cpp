#include "headless/page_picture.h"

namespace headless {
namespace {

using namespace qv;
using namespace qv::pdf::viewer;

/// The largest window that the viewer promises to draw within its budget.
constexpr int32_t kMostPixels = 1024 * 1024;

/// As in the application.
constexpr int32_t kGlyphSizeThreshold = 2;

/// Returns the page's size.
ViewSize TurnTo(PageViewContext& view, int32_t page, Fixed16_16 zoom) {
  if (page < 0 || page >= view.Layout().PageCount()) ThrowError(view.Context(), kPageNotAvailable);
  // A page that cannot be read keeps its estimated size, and its drawing reports the error.
  Try(view.Context(), [&] { view.Document().PageInfos().PageAvailable(page); });
  view.Navigation().SetZoom(ZoomMode::Explicit, zoom);
  view.Navigation().GoToPage(page);
  const BigPoint size = view.UpdateLayout().PageRect(page).rect.Size();
  return {std::max(Saturate32(size.x), 1), std::max(Saturate32(size.y), 1)};
}

void ShowBand(PageViewContext& view, int32_t page, int32_t top, ViewSize size) {
  view.ChangeLayout([&](LayoutSettings& settings) {
    settings.view_size = size;
    settings.position = {ViewPositionRequest::Kind::PageRelative, {0, top}, page};
  });
}

ViewSize BandAt(int32_t top, ViewSize page) {
  return {page.width, std::min(kMostPixels / page.width, page.height - top)};
}

void DrawBands(HeadlessHost& host, int32_t page, Fixed16_16 zoom, PictureSink& sink) {
  const Destination nowhere(host.Context());
  PageViewContext& view = host.ShowView({}, &nowhere);
  view.SetGlyphSizeThreshold(kGlyphSizeThreshold);
  const ViewSize size = TurnTo(view, page, zoom);
  sink.Begin(size);
  for (int32_t top = 0; top < size.height;) {
    const ViewSize band = BandAt(top, size);
    ShowBand(view, page, top, band);
    host.Settle();
    Require(host.Context(), view.BackBuffer().Size() == band);
    for (int32_t y = 0; y < band.height; ++y) sink.AddRow(view.BackBuffer().Row(y));
    top += band.height;
  }
}

}  // namespace

std::optional<ErrorRecord> DrawPagePicture(HeadlessHost& host, int32_t page, Fixed16_16 zoom,
                                           PictureSink& sink) {
  host.TakeError();
  const auto error = Try(host.Context(), [&] { DrawBands(host, page, zoom, sink); });
  return error ? error : host.TakeError();
}

}  // namespace headless
