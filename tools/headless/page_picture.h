#pragma once

#include <span>

#include "headless/headless_host.h"

namespace headless {

/// Takes the picture of a page.
class PictureSink {
 public:
  virtual void Begin(viewer::ViewSize size) = 0;

  /// The rows come from top to bottom, in the back buffer's format.
  virtual void AddRow(std::span<const uint8_t> pixels) = 0;

 protected:
  ~PictureSink() = default;
};

/// Draws one of the document's pages alone, at `zoom` pixels to the point, in a new view that shows just
/// that. A page that is too large for the budget passes through the view in bands.
///
/// Returns the first error that ended a drawing; the picture then holds what came before it.
std::optional<qv::ErrorRecord> DrawPagePicture(HeadlessHost& host, int32_t page, qv::Fixed16_16 zoom,
                                               PictureSink& sink);

}  // namespace headless
