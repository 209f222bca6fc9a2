// The glyph procedures of a Type 3 font, and the content that each is played from.
#pragma once

#include "pdf/content/content_record.h"
#include "pdf/text/glyph_procedure_renderer.h"

namespace qv::pdf::text {

/// The content of a glyph procedure, with its font's resources or else those of the content that shows it.
class Type3FontContentRecord final : public content::ContentRecord {
 public:
  Type3FontContentRecord(const store::Object& procedure, const content::Resources& font_resources,
                         const content::Resources& parent_resources)
      : procedure_(procedure), font_resources_(font_resources), parent_resources_(parent_resources) {}

  data_io::StreamRef OpenContent() const override;
  const content::Resources& GetResources() const override {
    return font_resources_ ? font_resources_ : parent_resources_;
  }
  const content::Resources& GetParentResources() const override { return parent_resources_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  store::Object procedure_;
  content::Resources font_resources_;
  content::Resources parent_resources_;
};

/// The box that a procedure declares by beginning with d1, which also promises that it sets no colour.
std::optional<FixedRect> ScanType3GlyphBox(const store::Object& procedure);

/// The glyph procedures of a Type 3 font. Glyph k is the k-th entry of CharProcs; glyph 0 is none.
class Type3Procedures {
 public:
  /// Raises `Malformed` without CharProcs or FontMatrix.
  Type3Procedures(const store::Dictionary& font, const Type3Environment& environment);

  const store::Dictionary& CharProcs() const { return char_procs_; }
  uint32_t Count() const { return char_procs_.Size(); }
  const Matrix& FontMatrix() const { return matrix_; }
  bool HasResources() const { return font_.Has("Resources"); }

  Owned<content::ContentRecord> Open(uint32_t glyph, const content::Resources& parent_resources) const;

  /// Draws a glyph by itself, without the resources of any page; see `GlyphCanvas`. `matrix` leads from text
  /// space to the box. Raises `StackExhausted` when glyphs nest too deeply, and what the procedure raises.
  void Render(uint32_t glyph, const Matrix& matrix, const IntRect& box, std::span<uint8_t> coverage) const {
    Render(glyph, matrix, box, coverage, {});
  }

  /// The same, and raises `Malformed` when the procedure names a resource that the font does not hold. What
  /// passes draws the same on every page.
  void RenderOnItsOwn(uint32_t glyph, const Matrix& matrix, const IntRect& box,
                      std::span<uint8_t> coverage) const;

 private:
  void Render(uint32_t glyph, const Matrix& matrix, const IntRect& box, std::span<uint8_t> coverage,
              const content::Resources& parent_resources) const;

  store::Dictionary font_;
  store::Dictionary char_procs_;
  Matrix matrix_;
  Type3Environment environment_;
};

}  // namespace qv::pdf::text
