// Loads the input as an embedded font, and asks it for everything that a page can ask for. A Type 1 program,
// which is not loaded, is asked for its encoding.

#include <cstdlib>

#include "fonts/font_loading.h"
#include "fonts/type1_encoding.h"

namespace qv::fonts {
namespace {

constexpr uint32_t kGlyphsDrawn = 32;
constexpr IntRect kVisible = {0, -32, 32, 0};

/// Upright, stretched and turned, and too large to cache.
constexpr Matrix kMatrices[] = {
    Matrix::Scale(9_fx, -9_fx), {5_fx, 2_fx, 3_fx, -11_fx}, Matrix::Scale(300_fx, 300_fx)};

/// One part of a font may be damaged while the others are sound, so an error ends only its own step.
void Step(AppContext& ctx, FunctionRef<void()> step) {
  const TransientHeap::Frame frame(ctx.Arena());
  Try(ctx, step);
}

void Fuzz(AppContext& ctx, data_io::ByteSpan input) {
  const data_io::StoreRef data = New<data_io::RawDataStore>(ctx, input);
  Step(ctx, [&] { ReadType1Encoding(ctx, data, static_cast<int64_t>(input.size()) - 1); });
  SharedRef<Font> font;
  Step(ctx, [&] { font = ReadFontProgram(ctx, SniffFontFormat(ctx, data), data); });
  if (!font) return;

  Step(ctx, [&] { font->GetGlyphNames(); });
  Step(ctx, [&] { font->GetBuiltInEncoding(); });
  Step(ctx, [&] { font->MapCodeToGlyph(EncodingKind::WinAnsi, false); });
  Step(ctx, [&] { font->MapCodeToGlyph(EncodingKind::MacRoman, true); });
  Step(ctx, [&] {
    static constexpr uint32_t kAdvancesAsked[] = {0, 1, kGlyphsDrawn, UINT32_MAX};
    font->GetAdvanceWidths(kAdvancesAsked);
  });
  for (const Matrix& matrix : kMatrices) {
    const SharedRef<BitmapCache> cache = font->GetBitmapCache(matrix);
    for (uint32_t glyph = 0; glyph <= std::min(font->GetGlyphCount(), kGlyphsDrawn); ++glyph) {
      Step(ctx, [&] { cache->GetGlyph(glyph, *font, kVisible, {}); });
    }
  }
}

}  // namespace
}  // namespace qv::fonts

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CTessikAppBase host;
  static qv::AppContext ctx(host);
  qv::Try(ctx, [&] { qv::fonts::Fuzz(ctx, {data, size}); });
  ctx.Arena().Clear();
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
