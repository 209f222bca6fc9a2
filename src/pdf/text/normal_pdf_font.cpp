#include "pdf/text/normal_pdf_font.h"

#include "data_io/data_store_from_stream.h"
#include "pdf/store/stream_data.h"
#include "pdf/text/base_font_name.h"
#include "pdf/text/embedded_font_loader.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

/// The face that a font or a CIDFont names, without the tag of a subset and a style after a comma; empty when
/// its BaseFont is damaged, which an embedded program does not need.
std::string_view FaceName(const store::Dictionary& font) {
  const store::Object base_font = font.Get("BaseFont");
  if (!base_font.IsName() && !base_font.IsString()) return {};
  const std::string_view name = WithoutSubsetTag(ReadBaseFont(font));
  return name.substr(0, name.find(','));
}

}  // namespace

NormalPDFFont::EmbeddedFont NormalPDFFont::FindEmbeddedFont(const store::Dictionary& descriptor,
                                                            const store::Dictionary& font,
                                                            FunctionRef<bool(fonts::Font&)> accept) {
  AppContext& ctx = descriptor.Context();
  bool failed = false;
  for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
    const store::Object file = descriptor.Get(key);
    if (!file.IsStream()) continue;
    const data_io::StoreRef data =
        New<data_io::DataStoreFromStream>(ctx, data_io::OpenStreamData(file, {.abbreviations = true}));
    const SharedRef<fonts::Font> program =
        LoadEmbeddedFont(ctx, fonts::SniffFontFormat(ctx, data), data,
                         file.AsDictionary().HasFilterOrDecrypter(), FaceName(font));
    if (program && accept(*program)) return {program, failed};
    failed = true;
  }
  return {nullptr, failed};
}

}  // namespace qv::pdf::text
