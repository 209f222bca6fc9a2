#include "fonts/font_loading.h"

#include "data_io/buffered_stream.h"
#include "fonts/cff.h"
#include "fonts/truetype.h"
#include "truetype/font_collection.h"

namespace qv::fonts {
namespace {

FontFormat ReadFormat(data_io::BufferedStream& stream) {
  using truetype::Tag;
  constexpr uint32_t kCFFMajorVersion = 1;
  constexpr std::string_view kType1Headers[] = {"%!PS-OrvexFont", "%!FontType1", "%!FontType 1"};

  const uint32_t signature = stream.ReadUIntBE(4);
  if (signature == Tag("true")) return FontFormat::TrueType;
  if (truetype::IsSfntVersion(signature)) {
    return truetype::SfntDirectory(stream).FindTable(Tag("CFF ")) ? FontFormat::CFF : FontFormat::TrueType;
  }
  // Of collections only those of TrueType faces are read, which all have their outlines in the same form.
  if (truetype::IsCollectionTag(signature)) {
    const truetype::SfntDirectory first_face(stream, truetype::FindFace(stream, {}));
    return first_face.FindTable(Tag("CFF ")) ? FontFormat::Unknown : FontFormat::TrueType;
  }
  if (signature >> 24 == kCFFMajorVersion) return FontFormat::CFF;

  stream.Seek(0);
  const data_io::ByteSpan bytes = stream.Take(kType1Headers[0].size());
  const std::string_view start(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const std::string_view header : kType1Headers) {
    if (start.starts_with(header)) return FontFormat::Type1;
  }
  return FontFormat::Unknown;
}

}  // namespace

FontFormat SniffFontFormat(AppContext& ctx, const data_io::StoreRef& data) {
  FontFormat format = FontFormat::Unknown;
  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    data_io::BufferedDataStore stream(ctx, data);
    format = ReadFormat(stream);
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  return format;
}

SharedRef<Font> ReadFontProgram(AppContext& ctx, FontFormat format, const data_io::StoreRef& data,
                                std::string_view face_name) {
  switch (format) {
    case FontFormat::CFF: return New<parsers::CFF>(ctx, data);
    case FontFormat::TrueType: return New<parsers::TrueType>(ctx, data, face_name);
    case FontFormat::Type1:
    case FontFormat::Unknown: return nullptr;
  }
  return nullptr;
}

}  // namespace qv::fonts
