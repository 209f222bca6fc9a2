#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "pdf/text/pdf_font_cache.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::text {

/// Builds fonts from the entries of their dictionaries, each in a document of its own.
class FontFixture : public testing::Test, private GlyphProcedureRenderer {
 protected:
  // The tiny font programs, as a descriptor's entry.
  std::string EmbedTrueType() { return Embed("FontFile2", ReadProgram("seed.ttf")); }
  std::string EmbedNameKeyed() { return Embed("FontFile3", ReadProgram("seed.cff")); }
  std::string EmbedCIDKeyed() { return Embed("FontFile3", ReadProgram("seed.otf")); }
  std::string Embed(const std::string& key, std::string_view program);
  static std::string ReadProgram(const std::string& name);

  /// The entries of a composite font. Those that are given come first, and so override the usual ones.
  static std::string Composite(const std::string& encoding, const std::string& ordering,
                               const std::string& descendant = "", const std::string& descriptor = "");

  /// Opens a document with all that `pdf` holds and this dictionary. `Fonts()` is then its cache.
  store::Dictionary Open(const std::string& entries);
  PDFFontCache& Fonts() { return documents_.Back()->fonts; }
  PDFFontRef Font(const std::string& entries);
  /// What the factory raises. The cache makes an unusable font of a dictionary that it finds `Malformed`.
  std::optional<ErrorRecord> ErrorOf(const std::string& entries);

  std::vector<GlyphMetrics> Walk(const PDFFont& font, std::string_view text);
  std::vector<uint32_t> Glyphs(const PDFFont& font, std::string_view text);
  /// The names of the glyphs, with spaces between them.
  std::string GlyphNames(const PDFFont& font, std::string_view text);
  /// In thousandths of the em, rounded.
  std::vector<int32_t> Widths(const PDFFont& font, std::string_view text);
  /// The coverage of the glyph of a code at 40 pixels to the em; none for an unusable font.
  std::vector<uint8_t> Picture(const PDFFont& font, std::string_view code);

  test::TestContext ctx;
  test::PdfBuilder pdf;
  /// Stands for the page renderer.
  std::function<void(const content::ContentRecord&, const GlyphCanvas&)> render = [](auto&, auto&) {};

 private:
  struct Document {
    Document(AppContext& ctx, const std::string& file, const GlyphProcedureRenderer& renderer)
        : store(ctx, file), fonts(ctx, {renderer}) {}

    test::TestDocument store;
    PDFFontCache fonts;
  };

  void Render(AppContext&, Owned<content::ContentRecord> procedure,
              const GlyphCanvas& canvas) const override {
    render(*procedure, canvas);
  }

  Vector<Owned<Document>> documents_{ctx};
};

}  // namespace qv::pdf::text
