#include "headless/page_picture.h"

#include <algorithm>
#include <vector>

namespace headless {
namespace {

using namespace qv;
using namespace qv::pdf::viewer;

/// The largest window that the viewer promises to draw within its budget.
constexpr int32_t kMostPixels = 1024 * 1024;

/// The widest part of a page that the view shows at once. The rasteriser counts in 16.16, so a page wider
/// than that at its zoom passes through the view in columns too, each drawn near its own corner.
constexpr int32_t kWidestColumn = 16'384;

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

/// Shows the part of the page of that size from `corner` on, and returns the view's pixels.
const OffscreenSurface& ShowPart(HeadlessHost& host, PageViewContext& view, int32_t page, BigPoint corner,
                                 ViewSize size) {
  view.ChangeLayout([&](LayoutSettings& settings) {
    settings.view_size = size;
    settings.position = {ViewPositionRequest::Kind::PageRelative, corner, page};
  });
  host.Settle();
  Require(host.Context(), view.BackBuffer().Size() == size);
  return view.BackBuffer();
}

ViewSize BandAt(int32_t top, ViewSize page) {
  return {page.width, std::min(kMostPixels / page.width, page.height - top)};
}

/// `rows` puts a band together from its columns. It is the caller's, since errors skip destructors.
void DrawBands(HeadlessHost& host, int32_t page, Fixed16_16 zoom, PictureSink& sink,
               std::vector<uint8_t>& rows) {
  const Destination nowhere(host.Context());
  PageViewContext& view = host.ShowView({}, &nowhere);
  view.SetGlyphSizeThreshold(kGlyphSizeThreshold);
  const ViewSize size = TurnTo(view, page, zoom);
  sink.Begin(size);
  for (int32_t top = 0; top < size.height;) {
    const ViewSize band = BandAt(top, size);
    if (band.width <= kWidestColumn) {
      const OffscreenSurface& pixels = ShowPart(host, view, page, {0, top}, band);
      for (int32_t y = 0; y < band.height; ++y) sink.AddRow(pixels.Row(y));
    } else {
      size_t row_size = 0;
      for (int32_t left = 0; left < band.width; left += kWidestColumn) {
        const ViewSize column = {std::min(kWidestColumn, band.width - left), band.height};
        const OffscreenSurface& pixels = ShowPart(host, view, page, {left, top}, column);
        row_size = pixels.Row(0).size() / column.width * band.width;
        rows.resize(row_size * band.height);
        for (int32_t y = 0; y < band.height; ++y) {
          const std::span<const uint8_t> row = pixels.Row(y);
          std::copy(row.begin(), row.end(), rows.begin() + y * row_size + row.size() / column.width * left);
        }
      }
      for (int32_t y = 0; y < band.height; ++y) sink.AddRow(std::span(rows).subspan(y * row_size, row_size));
    }
    top += band.height;
  }
}

}  // namespace

std::optional<ErrorRecord> DrawPagePicture(HeadlessHost& host, int32_t page, Fixed16_16 zoom,
                                           PictureSink& sink) {
  host.TakeError();
  std::vector<uint8_t> rows;
  const auto error = Try(host.Context(), [&] { DrawBands(host, page, zoom, sink, rows); });
  return error ? error : host.TakeError();
}

}  // namespace headless
