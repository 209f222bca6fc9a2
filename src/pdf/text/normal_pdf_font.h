#pragma once

#include "pdf/text/pdf_font.h"
#include "runtime/function_ref.h"

namespace qv::pdf::text {

/// A font whose glyphs come from a font program.
class NormalPDFFont : public PDFFont {
 protected:
  using PDFFont::PDFFont;

  struct EmbeddedFont {
    SharedRef<fonts::Font> program;
    /// Whether a font file was there that gave no program.
    bool failed = false;
  };

  /// The first of the descriptor's font files that loads and is accepted. Of a collection of faces, the one
  /// that the BaseFont of `font`, a font or a CIDFont, names.
  static EmbeddedFont FindEmbeddedFont(const store::Dictionary& descriptor, const store::Dictionary& font,
                                       FunctionRef<bool(fonts::Font&)> accept);
};

}  // namespace qv::pdf::text
