// The font and colour-space caches of a document, which every replay and nested target borrows.
#pragma once

#include "pdf/pdfcolor/color_space_context.h"
#include "pdf/text/pdf_font_cache.h"

namespace qv::pdf::render {

/// What all the replays of one document share.
struct FontAndColorCaches {
  text::PDFFontCache& fonts;
  pdfcolor::ColorSpaceContext& color_spaces;
};

}  // namespace qv::pdf::render
