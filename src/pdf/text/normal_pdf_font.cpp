#include "pdf/text/normal_pdf_font.h"

#include "data_io/data_store_from_stream.h"
#include "fonts/font_loading.h"
#include "pdf/store/stream_data.h"
#include "runtime/new.h"

namespace qv::pdf::text {

NormalPDFFont::EmbeddedFont NormalPDFFont::FindEmbeddedFont(const store::Dictionary& descriptor,
                                                            FunctionRef<bool(fonts::Font&)> accept) {
  AppContext& ctx = descriptor.Context();
  bool failed = false;
  for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
    const store::Object file = descriptor.Get(key);
    if (!file.IsStream()) continue;
    const data_io::StoreRef data =
        New<data_io::DataStoreFromStream>(ctx, data_io::OpenStreamData(file, {.abbreviations = true}));
    const SharedRef<fonts::Font> program = LoadEmbeddedFont(ctx, fonts::SniffFontFormat(ctx, data), data,
                                                            file.AsDictionary().HasFilterOrDecrypter());
    if (program && accept(*program)) return {program, failed};
    failed = true;
  }
  return {nullptr, failed};
}

}  // namespace qv::pdf::text
