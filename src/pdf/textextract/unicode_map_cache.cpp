#include "pdf/textextract/unicode_map_cache.h"

#include "pdf/text/to_unicode.h"

namespace qv::pdf::textextract {

text::CharCodeMapRef UnicodeMapCache::Build(const store::Object& font) {
  AppContext& ctx = font.Context();
  text::CharCodeMapRef map;
  const auto error = Try(ctx, [&] { map = text::MakeToUnicodeCharCodeMap(fonts_, font.AsDictionary()); });
  if (!error) return map;
  // One font that cannot be read must not keep the text of the others from being found.
  if (!error->Is(RuntimeCode::Malformed) && !error->Is(RuntimeCode::Unsupported)) ThrowError(ctx, *error);
  return text::MakeInvalidCharCodeMap(ctx);
}

}  // namespace qv::pdf::textextract
