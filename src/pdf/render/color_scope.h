#pragma once

#include "pdf/content/resources.h"
#include "pdf/pdfcolor/color_space_context.h"

namespace qv::pdf::render {

/// What it takes to get from the name of a colour space to the colours of the display.
struct ColorScope {
  /// Built when it is first asked for, which may yield.
  color::ICCColorSpace& OutputSpace() const { return *spaces.GetDisplayColorSpace(); }

  const content::Resources& resources;
  pdfcolor::ColorSpaceContext& spaces;
  RenderingIntent intent;
};

}  // namespace qv::pdf::render
