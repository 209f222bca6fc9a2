#pragma once

#include "pdf/text/normal_pdf_font.h"

namespace qv::pdf::text {

/// A composite font over one CID-keyed font. Its glyphs come from the embedded program, or else from the
/// installed font of its name, from a font of the device, or from its collection's default installed font.
class Type0PDFFont final : public NormalPDFFont {
 public:
  Type0PDFFont(AppContext& ctx, const store::Dictionary& font);
};

}  // namespace qv::pdf::text
