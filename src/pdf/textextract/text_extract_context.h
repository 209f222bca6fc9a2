#pragma once

#include "pdf/content/dl_representation_cache.h"
#include "pdf/pdfcolor/color_space_context.h"
#include "pdf/textextract/unicode_map_cache.h"

namespace qv::pdf::textextract {

/// What reading text borrows of a document. It shares the display lists and the fonts with the renderer.
struct TextExtractContext {
  AppContext& Context() const { return store.Context(); }

  store::DocumentStore& store;
  document::DLRepresentationCache<document::PageDisplayList>& page_lists;
  text::PDFFontCache& fonts;
  pdfcolor::ColorSpaceContext& color_spaces;
  UnicodeMapCache& unicode_maps;
};

}  // namespace qv::pdf::textextract
