// The fonts, colour spaces, display lists, character maps and reading orders built from one document's objects.
#pragma once

#include "pdf/reflow/read_order_cache.h"
#include "pdf/textextract/text_extract_context.h"

namespace qv::pdf::viewer {

/// What has been built from a document's objects, for all its drawings and searches. The store outlives it.
struct DocumentRepresentations {
  DocumentRepresentations(AppContext& ctx, store::DocumentStore& document_store);

  textextract::TextExtractContext ForText() { return {store, pages, {fonts, color_spaces}, unicode_maps}; }

  store::DocumentStore& store;
  pdfcolor::ColorSpaceContext color_spaces;
  text::PDFFontCache fonts;
  document::DLRepresentationCache<document::PageDisplayList> pages;
  document::DLRepresentationCache<document::FormDisplayList> forms;
  textextract::UnicodeMapCache unicode_maps;
  reflow::RORepresentationCache read_orders;
};

}  // namespace qv::pdf::viewer
