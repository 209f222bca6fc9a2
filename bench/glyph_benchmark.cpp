/*
 * Times fetching the bitmaps of 96 glyphs from a TrueType and a CFF font, with the context's
 * caches either purged before each pass or kept between passes. The font itself is read once,
 * outside the timing.
 */
#include <benchmark/benchmark.h>

#include "data_io/file_data_store.h"
#include "fonts/font_loading.h"

namespace qv::fonts {
namespace {

// Both fonts must be installed at these paths for the benchmarks to run.
constexpr char16_t kTrueType[] = u"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
constexpr char16_t kCFF[] = u"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf";

/// In both fonts the first glyphs are those of ASCII.
constexpr uint32_t kGlyphCount = 96;

void DrawGlyphs(benchmark::State& state, const char16_t* path, bool cached) {
  CTessikAppBase host;
  AppContext ctx(host);
  const data_io::StoreRef data = New<data_io::FileDataStore>(ctx, path);
  const SharedRef<Font> font = ReadFontProgram(ctx, SniffFontFormat(ctx, data), data);
  for (auto _ : state) {
    if (!cached) ctx.PurgeCaches();
    // Sixteen pixels to the em; the negative y scale turns the font's upward axis into downward
    // bitmap rows.
    const SharedRef<BitmapCache> cache = font->GetBitmapCache(Matrix::Scale(16_fx, -16_fx));
    for (uint32_t glyph = 0; glyph < kGlyphCount; ++glyph) {
      benchmark::DoNotOptimize(&cache->GetGlyph(glyph, *font, {}, {}));
    }
  }
  state.SetItemsProcessed(state.iterations() * kGlyphCount);
}
BENCHMARK_CAPTURE(DrawGlyphs, HintTrueType, kTrueType, false);
BENCHMARK_CAPTURE(DrawGlyphs, RenderCFF, kCFF, false);
BENCHMARK_CAPTURE(DrawGlyphs, FromCache, kCFF, true);

}  // namespace
}  // namespace qv::fonts
