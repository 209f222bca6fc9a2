#include "pdf/text/pdf_font_cache.h"

#include "pdf/text/simple_pdf_font.h"
#include "pdf/text/type0_pdf_font.h"
#include "pdf/text/type3_pdf_font.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

/// What a dictionary that breaks the rules of fonts becomes: like a font whose glyphs cannot be found, it
/// shows nothing and moves nothing, and the rest of the page is drawn and read.
class UnusablePDFFont final : public PDFFont {
 public:
  explicit UnusablePDFFont(const store::Dictionary& dictionary) : PDFFont(dictionary) {}
};

}  // namespace

PDFFontRef MakePDFFont(const store::Dictionary& dictionary, const Type3Environment& type3) {
  AppContext& ctx = dictionary.Context();
  const store::Name subtype = dictionary.GetName("Subtype");
  if (subtype == "Type1" || subtype == "MMType1" || subtype == "TrueType") {
    return New<TrueTypeOrType1PDFFont>(ctx, dictionary);
  }
  if (subtype == "Type0") return New<Type0PDFFont>(ctx, dictionary);
  if (subtype == "Type3") return New<Type3PDFFont>(ctx, dictionary, type3);
  ThrowError(ctx, RuntimeCode::Unsupported);
}

PDFFontRef MakeMissingPDFFont(AppContext& ctx) {
  static constexpr store::Collection kNoEntries;
  return New<UnusablePDFFont>(
      ctx, store::Dictionary(store::Object(ctx, store::Value::MakeDictionary(kNoEntries))));
}

PDFFontRef FindOrCreatePDFFont(PDFFontCache& cache, const store::Dictionary& dictionary) {
  return cache.fonts_.FindOrBuild(dictionary, [&] {
    AppContext& ctx = dictionary.Context();
    PDFFontRef font;
    const auto error = Try(ctx, [&] { font = MakePDFFont(dictionary, cache.type3_); });
    if (!error) return font;
    if (!error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
    return PDFFontRef(New<UnusablePDFFont>(ctx, dictionary));
  });
}

}  // namespace qv::pdf::text
