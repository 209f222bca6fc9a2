#pragma once

#include "pdf/content/dl_representation_cache.h"
#include "pdf/pdfcolor/color_space_context.h"
#include "pdf/text/pdf_font_cache.h"

namespace qv::pdf::viewer {

/// What has been built from a document's objects, for all its drawings and searches. The store outlives it.
struct DocumentCaches {
  explicit DocumentCaches(AppContext& ctx);

  pdfcolor::ColorSpaceContext color_spaces;
  text::PDFFontCache fonts;
  document::DLRepresentationCache<document::PageDisplayList> pages;
  document::DLRepresentationCache<document::FormDisplayList> forms;
};

}  // namespace qv::pdf::viewer
