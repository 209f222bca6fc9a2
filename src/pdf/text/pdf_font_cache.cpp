#include "pdf/text/pdf_font_cache.h"

#include "pdf/text/simple_pdf_font.h"
#include "pdf/text/type0_pdf_font.h"
#include "pdf/text/type3_pdf_font.h"
#include "runtime/new.h"

namespace qv::pdf::text {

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

PDFFontRef FindOrCreatePDFFont(PDFFontCache& cache, const store::Dictionary& dictionary) {
  return cache.fonts_.FindOrBuild(dictionary, [&] { return MakePDFFont(dictionary, cache.type3_); });
}

}  // namespace qv::pdf::text
