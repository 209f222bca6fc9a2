// The fonts of one document, each made once from its dictionary and kept while memory allows.
#pragma once

#include "pdf/store/representation_cache.h"
#include "pdf/text/glyph_procedure_renderer.h"
#include "pdf/text/pdf_font.h"

namespace qv::pdf::text {

/// The font of a dictionary, uncached. May yield. Raises `Malformed` for a damaged dictionary, and
/// `Unsupported` for a Subtype that is not that of a font in its own right.
PDFFontRef MakePDFFont(const store::Dictionary& dictionary, const Type3Environment& type3);

/// The fonts of one document, for rendering and text extraction alike. The document's store outlives it.
///
///     PDFFontCache fonts(ctx, {renderer});
class PDFFontCache {
 public:
  /// The renderer outlives the cache and its fonts.
  PDFFontCache(AppContext& ctx, const Type3Environment& type3) : fonts_(ctx), type3_(type3) {}

 private:
  friend PDFFontRef FindOrCreatePDFFont(PDFFontCache& cache, const store::Dictionary& dictionary);

  store::RepresentationCacheBase<PDFFont> fonts_;
  Type3Environment type3_;
};

/// The one font that `MakePDFFont` makes of this dictionary, for as long as memory allows. A dictionary that
/// it finds damaged gives an unusable font, whose text is left out. May yield. Raises what the factory raises
/// other than `Malformed`.
PDFFontRef FindOrCreatePDFFont(PDFFontCache& cache, const store::Dictionary& dictionary);

/// An unusable font that stands for one that the resources lack.
PDFFontRef MakeMissingPDFFont(AppContext& ctx);

}  // namespace qv::pdf::text
