#pragma once

#include "fonts/font.h"
#include "pdf/content/resources.h"
#include "pdf/text/glyph_info.h"
#include "resources/font_data.h"
#include "runtime/owned.h"

namespace qv::pdf::content {
class NestedListPlayer;
}

namespace qv::pdf::text {

/// A font dictionary made ready for drawing and reading text. Get one from `FindOrCreatePDFFont`.
class PDFFont : public CacheValue {
 public:
  const store::Dictionary& Dictionary() const { return dictionary_; }

  /// A font for which no glyphs could be found has no walk and no program, and its text is left out.
  bool IsUsable() const { return static_cast<bool>(walk_); }

  /// Only of a usable font.
  const GlyphInfo& Walk() const { return *walk_; }

  /// Null when the font is not usable or draws its glyphs directly.
  const SharedRef<fonts::Font>& GetFontProgram() const { return program_; }

  /// Whether the descriptor of a simple font says that it has other than the standard Latin characters.
  virtual bool IsSymbolic() const { return false; }

  virtual bool IsType3() const { return false; }

  /// The character of each code by the name that the font gives it, where the font's Encoding alone does not
  /// tell it; null for most fonts.
  virtual const resources::CodeCharacters* CharactersByName() const { return nullptr; }

  /// Whether each glyph must be drawn by `DrawGlyph`, there being no program to give its bitmap.
  bool DrawsGlyphsDirectly() const { return IsUsable() && !program_; }

  /// Plays a glyph's procedure through the consumer, whose graphics state maps glyph space. `resources` are
  /// those of the content that shows the glyph. May yield, and raises what the procedure raises.
  virtual void DrawGlyph(AppContext& /*ctx*/, content::NestedListPlayer& /*consumer*/, uint32_t /*glyph*/,
                         const content::Resources& /*resources*/) const {}

  /// A box in text space that holds every glyph of the program.
  virtual FixedRect GetFontBBox() const { return program_ ? program_->GetFontBBox() : FixedRect{}; }

  /// From glyph space to text space.
  virtual Matrix GetFontMatrix() const { return program_ ? program_->GetFontMatrix() : Matrix{}; }

  size_t MemorySize() const override {
    return sizeof(*this) + (walk_ ? walk_->MemorySize() : 0) + (owns_program_ ? program_->MemorySize() : 0);
  }

 protected:
  explicit PDFFont(const store::Dictionary& dictionary) : dictionary_(dictionary) {}

  /// Makes the font usable. A program that others hold too, such as a cache, is charged to them.
  void SetGlyphSource(Owned<GlyphInfo> walk, SharedRef<fonts::Font> program, bool shared = false) {
    walk_ = std::move(walk);
    program_ = std::move(program);
    owns_program_ = program_ && !shared;
  }

 private:
  store::Dictionary dictionary_;
  Owned<GlyphInfo> walk_;
  SharedRef<fonts::Font> program_;
  bool owns_program_ = false;
};

using PDFFontRef = SharedRef<PDFFont>;

}  // namespace qv::pdf::text
