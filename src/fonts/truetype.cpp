/*
 * Turns a TrueType font program into glyph outlines, names, code maps and widths. The constructor
 * reads the font's tables once into tables_; later calls open a fresh stream over the same data
 * for what else they need. Outlines, whether asked for directly or by the bitmap cache, come from
 * BuildHintedOutline, which loads the glyph, hints it through the shared instance and falls back
 * to the unhinted shape. Instance makes that instance for the first outline and keeps it. Reading
 * may let another fiber run, so the instance's size is set after the glyph has been read.
 */
#include "fonts/truetype.h"

#include "fonts/outline_bitmap_cache.h"
#include "fonts/truetype_cmap.h"
#include "fonts/truetype_names.h"
#include "truetype/font_collection.h"
#include "truetype/glyph_reader.h"
#include "truetype/outline.h"

namespace qv::fonts::parsers {
namespace {

using data_io::BufferedDataStore;
using namespace truetype;

class TTBitmapCache final : public OutlineBitmapCache {
 public:
  TTBitmapCache(AppContext& ctx, const Matrix& device_matrix) : OutlineBitmapCache(ctx, device_matrix) {}

 private:
  Matrix GetOutline(PathPoints& path, uint32_t key, Font& font) override {
    // The key is a glyph index, and the cast holds because TrueType::MakeBitmapCache is what makes
    // this cache.
    return static_cast<TrueType&>(font).BuildHintedOutline(path, key, DeviceMatrix());
  }
};

TTFontTables ReadTables(AppContext& ctx, const data_io::StoreRef& data, std::string_view face_name) {
  BufferedDataStore stream(ctx, data);
  return TTFontTables(stream, FindFace(stream, face_name));
}

}  // namespace

TrueType::TrueType(AppContext& ctx, const data_io::StoreRef& data, std::string_view face_name)
    : Font(ctx, data), tables_(ReadTables(ctx, data, face_name)), hinting_arena_(ctx) {}

Matrix TrueType::GetFontMatrix() const {
  const Fixed16_16 unit = 1_fx / tables_.units_per_em;
  return Matrix::Scale(unit, unit);
}

Matrix TrueType::GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) {
  // The matrix handed in starts from font units, so scaling by the em first cancels the font
  // matrix: at 2048 units, 1/2048 times 2048 gives 1 again.
  const Fixed16_16 em = Fixed16_16::FromInt(tables_.units_per_em);
  return BuildHintedOutline(path, glyph, MatrixConcat(Matrix::Scale(em, em), matrix));
}

Matrix TrueType::BuildHintedOutline(PathPoints& path, uint32_t glyph, const Matrix& device_matrix) {
  if (!tables_.has_outlines || glyph >= GetGlyphCount()) return {};

  // The path may be growing in the fiber's arena, so a frame there could not be released.
  TransientHeap scratch(Context());
  BufferedDataStore stream(Context(), Data());
  TTInstance& instance = Instance(stream);
  TTGlyphNode root;
  if (Failed(TTGlyphReader(tables_, stream, scratch).LoadGlyphTree(glyph, root))) return {};

  // All reading is done, so no other fiber can change the instance's size from here on.
  TTGlyphElement element = instance.AllocateElement(scratch);
  const bool can_hint = !Failed(instance.SetUpInstance(device_matrix, element));
  const bool hinted = can_hint && !Failed(instance.LoadGlyph(root, true, element));
  // LoadGlyph works on the element and not on the path, so a hinted attempt that failed has left
  // no points behind.
  if (!hinted && Failed(instance.LoadGlyph(root, false, element))) return {};
  ConvertOutline(element, path);
  return instance.OutMatrix();
}

TTInstance& TrueType::Instance(data_io::BufferedStream& stream) {
  if (!instance_) {
    // The data goes to hinting_arena_, not to a call's scratch heap, because the instance outlives
    // the call.
    const TTHintingData data = tables_.ReadHintingData(stream, hinting_arena_);
    // Reading may have let another fiber get here first.
    if (!instance_) instance_.emplace(hinting_arena_, data);
  }
  return *instance_;
}

GlyphNames TrueType::GetGlyphNames() {
  const std::optional<SfntTable> post = tables_.directory.FindTable(Tag("post"));
  if (!post) return {};
  BufferedDataStore stream(Context(), Data());
  return ReadPostNames(stream, *post, GetGlyphCount());
}

std::span<const uint16_t> TrueType::MapCodeToGlyph(EncodingKind encoding, bool symbolic) {
  const std::optional<SfntTable> cmap = tables_.directory.FindTable(Tag("cmap"));
  // A missing 'cmap' is an error here, while MapCharactersToGlyphs answers with an empty span;
  // IsValid tells beforehand.
  Require(Context(), cmap.has_value());
  BufferedDataStore stream(Context(), Data());
  return ReadCodeToGlyphTable(stream, *cmap, tables_.profile.glyphs, encoding, symbolic);
}

std::span<const uint16_t> TrueType::MapCharactersToGlyphs(std::span<const char16_t> characters) {
  const std::optional<SfntTable> cmap = tables_.directory.FindTable(Tag("cmap"));
  if (!cmap) return {};
  BufferedDataStore stream(Context(), Data());
  return ReadUnicodeGlyphs(stream, *cmap, tables_.profile.glyphs, characters);
}

std::span<const uint16_t> TrueType::GetAdvanceWidths(std::span<const uint32_t> glyphs) {
  const std::optional<TTMetricsTable>& metrics = tables_.horizontal_metrics;
  if (!metrics || metrics->full_records == 0 || tables_.units_per_em == 0) return {};
  BufferedDataStore stream(Context(), Data());
  const std::span<uint16_t> widths = Context().Arena().NewArray<uint16_t>(glyphs.size());
  std::ranges::transform(glyphs, widths.begin(), [&](uint32_t glyph) {
    // A glyph that the font lacks is drawn as its first, .notdef.
    const uint16_t known = glyph < GetGlyphCount() ? static_cast<uint16_t>(glyph) : 0;
    const int32_t advance = std::max<int32_t>(ReadMetricsRecord(stream, *metrics, known).advance, 0);
    // Widths are in thousandths of the em, rounded down: an advance of 1229 at 2048 units per em
    // gives 600.
    return static_cast<uint16_t>(advance * 1000 / tables_.units_per_em);
  });
  return widths;
}

bool TrueType::IsValid() const { return tables_.directory.FindTable(Tag("cmap")).has_value(); }

size_t TrueType::MemorySize() const {
  // sizeof(Font) comes off because the base's figure is taken to include it. The instance lies
  // inside the object and its data in the arena, so the size can grow with the first outline.
  return Font::MemorySize() + sizeof(TrueType) - sizeof(Font) + tables_.directory.MemorySize() +
         hinting_arena_.MemorySize();
}

SharedRef<BitmapCache> TrueType::MakeBitmapCache(const Matrix& device_matrix) {
  return New<TTBitmapCache>(Context(), device_matrix);
}

}  // namespace qv::fonts::parsers
