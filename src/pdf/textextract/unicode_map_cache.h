#pragma once

#include "pdf/cmap/char_code_map.h"
#include "pdf/text/pdf_font_cache.h"

namespace qv::pdf::textextract {

/// What the codes of a document's fonts mean. `Lookup` takes a font dictionary. A font whose characters are
/// not known, or whose map is damaged or of a kind that is not supported, gets a map that is not valid.
class UnicodeMapCache final : public store::RepresentationCache<text::CharCodeMap> {
 public:
  /// The fonts outlive the cache.
  UnicodeMapCache(AppContext& ctx, text::PDFFontCache& fonts) : RepresentationCache(ctx), fonts_(fonts) {}

 private:
  text::CharCodeMapRef Build(const store::Object& font) override;

  text::PDFFontCache& fonts_;
};

}  // namespace qv::pdf::textextract
