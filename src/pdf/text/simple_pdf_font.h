#pragma once

#include "fonts/font_descriptor.h"
#include "fonts/standard_fonts.h"
#include "pdf/text/normal_pdf_font.h"

namespace qv::pdf::text {

/// A font with codes of one byte. Its glyphs come from the embedded program, or else from the standard font
/// of its name, or else from a substitute fitted to its descriptor.
class TrueTypeOrType1PDFFont final : public NormalPDFFont {
 public:
  TrueTypeOrType1PDFFont(AppContext& ctx, const store::Dictionary& font);

  bool IsSymbolic() const override { return is_symbolic_; }
  const resources::CodeCharacters* CharactersByName() const override { return characters_by_name_.Get(); }

  size_t MemorySize() const override {
    return NormalPDFFont::MemorySize() + (characters_by_name_ ? sizeof(*characters_by_name_) : 0);
  }

 private:
  struct ProgramTables;

  void UseProgram(const store::Dictionary& font, const Optional<store::Dictionary>& descriptor,
                  fonts::StandardFont standard, const SharedRef<fonts::Font>& program,
                  const ProgramTables& tables);
  void UseSubstitute(const store::Dictionary& font, const fonts::FontDescriptor& fitted,
                     const PerCode<uint32_t>& glyphs, const PerCode<bool>* first = nullptr);
  void UseSubstituteForRejectedProgram(const store::Dictionary& font, const store::Dictionary& descriptor,
                                       const store::Object& encoding);

  bool is_symbolic_ = false;
  /// Only for a font drawn by the substitute in place of its rejected program, and for the built-in
  /// ZapfDingbats.
  Owned<resources::CodeCharacters> characters_by_name_;
};

}  // namespace qv::pdf::text
