#pragma once

#include "pdf/document/display_lists/dl_representation_cache.h"
#include "pdf/render/font_and_color_caches.h"
#include "pdf/textextract/unicode_map_cache.h"

namespace qv::pdf::textextract {

/// What reading text borrows of a document. It shares the display lists and the fonts with the renderer.
struct TextExtractContext {
  store::DocumentStore& store;
  document::DLRepresentationCache<document::PageDisplayList>& page_lists;
  render::FontAndColorCaches caches;
  UnicodeMapCache& unicode_maps;
};

}  // namespace qv::pdf::textextract
