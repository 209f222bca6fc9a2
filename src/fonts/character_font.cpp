#include "fonts/character_font.h"

#include <algorithm>

#include "resources/font_data.h"
#include "runtime/new.h"

namespace qv::fonts::substitution {
namespace {

/// None for a character that the masters lack, and for 0.
std::optional<uint32_t> MasterGlyphOf(uint32_t character) {
  if (character == 0) return std::nullopt;
  const auto* found = std::ranges::find(resources::kMasterCharacters, character);
  if (found == resources::kMasterCharacters.end()) return std::nullopt;
  return static_cast<uint32_t>(found - resources::kMasterCharacters.begin());
}

}  // namespace

/// Copies each glyph from the cache of the font that draws it, at the same matrix.
class CharacterFont::Cache final : public BitmapCache {
 public:
  Cache(AppContext& ctx, const Matrix& device_matrix, CharacterFont& font)
      : BitmapCache(ctx, device_matrix),
        latin_(font.latin_->GetBitmapCache(device_matrix)),
        others_(font.others_->GetBitmapCache(device_matrix)) {}

  size_t MemorySize() const override {
    return BitmapCache::MemorySize() + sizeof(*this) - sizeof(BitmapCache);
  }

 private:
  GlyphBitmap& RenderGlyph(uint32_t key, Font& font, const IntRect* clip) override {
    auto& characters = static_cast<CharacterFont&>(font);
    const std::optional<uint32_t> master = MasterGlyphOf(key);
    BitmapCache& source = master ? *latin_ : *others_;
    Font& drawer = master ? *characters.latin_ : *characters.others_;
    // A clip is relative to the glyph's origin, which the source is then given as its own.
    const GlyphBitmap& drawn =
        source.GetGlyph(master.value_or(key), drawer, clip ? *clip : kUnboundedRect, {});
    GlyphBitmap& copy = AllocGlyphBitmap(key, drawn.Box());
    std::ranges::copy(drawn.Coverage(), copy.Coverage().begin());
    return copy;
  }

  SharedRef<BitmapCache> latin_;
  SharedRef<BitmapCache> others_;
};

CharacterFont::CharacterFont(AppContext& ctx, const SharedRef<Font>& latin, bool serif, bool vertical)
    : Font(ctx),
      latin_(latin),
      others_(New<text_traits_detail::WinFont>(
          ctx, text_traits_detail::WinFont::Style{CIDCollection::Other, serif, vertical})) {}

size_t CharacterFont::MemorySize() const {
  return Font::MemorySize() + sizeof(*this) - sizeof(Font) + latin_->MemorySize() + others_->MemorySize();
}

SharedRef<BitmapCache> CharacterFont::MakeBitmapCache(const Matrix& device_matrix) {
  return New<Cache>(Context(), device_matrix, *this);
}

}  // namespace qv::fonts::substitution
