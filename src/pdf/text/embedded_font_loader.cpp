#include "pdf/text/embedded_font_loader.h"

#include "runtime/vector.h"

namespace qv::pdf::text {
namespace {

/// Holds every block until the last has been read, so that the budget cannot evict the first meanwhile.
void Preload(AppContext& ctx, data_io::DataStore& data) {
  Vector<data_io::BlockHandle> blocks(ctx);
  for (int64_t offset = 0; !blocks.PushBack(data.GetBlock(offset))->IsEmpty();)
    offset += blocks.Back()->Length();
}

}  // namespace

SharedRef<fonts::Font> LoadEmbeddedFont(AppContext& ctx, fonts::FontFormat format,
                                        const data_io::StoreRef& data, bool preload,
                                        std::string_view face_name) {
  if (format != fonts::FontFormat::CFF && format != fonts::FontFormat::TrueType) return nullptr;

  SharedRef<fonts::Font> font;
  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    if (preload) Preload(ctx, *data);
    font = fonts::ReadFontProgram(ctx, format, data, face_name);
  });
  if (error && !error->Is(RuntimeCode::Malformed) && !(preload && error->Is(RuntimeCode::OutOfMemory))) {
    ThrowError(ctx, *error);
  }
  return font;
}

}  // namespace qv::pdf::text
