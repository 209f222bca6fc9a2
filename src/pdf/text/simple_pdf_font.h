#pragma once

#include "fonts/standard_fonts.h"
#include "pdf/text/normal_pdf_font.h"

namespace qv::pdf::text {

/// A font with codes of one byte. Its glyphs come from the embedded program, or else from the standard font
/// of its name, or else from a substitute fitted to its descriptor.
class TrueTypeOrType1PDFFont final : public NormalPDFFont {
 public:
  TrueTypeOrType1PDFFont(AppContext& ctx, const store::Dictionary& font);

  bool IsSymbolic() const override { return is_symbolic_; }

 private:
  struct ProgramTables;

  void UseProgram(const store::Dictionary& font, const Optional<store::Dictionary>& descriptor,
                  fonts::StandardFont standard, const SharedRef<fonts::Font>& program,
                  const ProgramTables& tables);
  void UseSubstitute(const store::Dictionary& font, const store::Dictionary& descriptor);

  bool is_symbolic_ = false;
};

}  // namespace qv::pdf::text
