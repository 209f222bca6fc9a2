/*
 * Turns dictionary entries into documents, fonts and readable results for the font tests. Embed
 * and the tests add streams to `pdf`; Open then adds the font dictionary, builds a new document
 * from everything so far and keeps it. Font goes through that document's cache, while ErrorOf
 * calls the factory directly. The other readers rest on Walk, which steps through the codes of a
 * text.
 */
#include "pdf/text/font_fixture.h"

#include <fstream>

#include "runtime/new.h"

namespace qv::pdf::text {

// The spaces around the entry let callers join it to others. Call it before Open, whose file holds
// only what `pdf` has by then.
std::string FontFixture::Embed(const std::string& key, std::string_view program) {
  return " /" + key + " " + pdf.AddFlateStream("", program) + " ";
}

std::string FontFixture::ReadProgram(const std::string& name) {
  std::ifstream file(VELMORA_FONT_PROGRAMS "/" + name, std::ios::binary);
  // A file that cannot be opened gives an empty string and no error.
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string FontFixture::Composite(const std::string& encoding, const std::string& ordering,
                                   const std::string& descendant, const std::string& descriptor) {
  return "/Subtype /Type0 /Encoding " + encoding + " /DescendantFonts [<< " + descendant +
         " /Subtype /CIDFontType0 /BaseFont /Any /FontDescriptor << " + descriptor +
         " >> /CIDSystemInfo << /Registry (Any) /Ordering (" + ordering + ") /Supplement 0 >> >>]";
}

store::Dictionary FontFixture::Open(const std::string& entries) {
  const test::PdfRef font = pdf.Add("<< " + entries + " >>");
  // The base class is private, so the conversion has to be made here, inside a member, and not
  // within New.
  const GlyphProcedureRenderer& renderer = *this;
  return documents_.PushBack(New<Document>(ctx, pdf.Build(), renderer))->store.GetDictionary(font);
}

PDFFontRef FontFixture::Font(const std::string& entries) {
  const store::Dictionary dictionary = Open(entries);
  return FindOrCreatePDFFont(Fonts(), dictionary);
}

std::optional<ErrorRecord> FontFixture::ErrorOf(const std::string& entries) {
  const store::Dictionary dictionary = Open(entries);
  const GlyphProcedureRenderer& renderer = *this;
  return Try(ctx, [&] { MakePDFFont(dictionary, {renderer}); });
}

std::vector<GlyphMetrics> FontFixture::Walk(const PDFFont& font, std::string_view text) {
  std::vector<GlyphMetrics> steps;
  // NextGlyph takes the bytes it has read off `rest`, which ends the loop. An unusable font gives
  // no steps.
  for (data_io::ByteSpan rest = store::AsBytes(text); font.IsUsable() && !rest.empty();) {
    steps.push_back(font.Walk().NextGlyph(ctx, rest));
  }
  return steps;
}

std::vector<uint32_t> FontFixture::Glyphs(const PDFFont& font, std::string_view text) {
  std::vector<uint32_t> glyphs;
  for (const GlyphMetrics& step : Walk(font, text)) glyphs.push_back(step.glyph);
  return glyphs;
}

std::string FontFixture::GlyphNames(const PDFFont& font, std::string_view text) {
  // Bounds what is taken from the arena while the names are read; the returned string owns its
  // text.
  const TransientHeap::Frame frame(ctx.Arena());
  std::string names;
  for (const uint32_t glyph : Glyphs(font, text)) {
    names.append(names.empty() ? "" : " ").append(font.GetFontProgram()->GetGlyphNames()[glyph]);
  }
  return names;
}

std::vector<int32_t> FontFixture::Widths(const PDFFont& font, std::string_view text) {
  std::vector<int32_t> widths;
  // Rounding recovers a width such as 278, since 0.278 has no exact binary fraction.
  for (const GlyphMetrics& step : Walk(font, text)) widths.push_back((step.w0 * kUnitsPerEm).Round());
  return widths;
}

std::vector<uint8_t> FontFixture::Picture(const PDFFont& font, std::string_view code) {
  // Only the first glyph is drawn, even if the text holds more codes.
  const std::vector<uint32_t> glyphs = Glyphs(font, code);
  if (glyphs.empty() || !font.GetFontProgram()) return {};
  const uint32_t glyph = glyphs[0];
  // Held until the coverage has been copied out of it.
  const SharedRef<fonts::BitmapCache> cache =
      font.GetFontProgram()->GetBitmapCache(Matrix::Scale(40_fx, -40_fx));
  const std::span<const uint8_t> coverage =
      cache->GetGlyph(glyph, *font.GetFontProgram(), {-40, -80, 80, 40}, {}).Coverage();
  return {coverage.begin(), coverage.end()};
}

}  // namespace qv::pdf::text
