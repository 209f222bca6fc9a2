#include "platform/system/system_fonts.h"

#include <algorithm>

#include "platform/system/font_catalog.h"

namespace platform {
namespace {

/// Outlines come in 26.6 pixels, and matrices in 16.16.
constexpr FT_Pos kPixel = 64;
constexpr FT_Fixed kOne = 0x10000;
constexpr int kGrayLevels = 256;

/// How much of an ideograph's square lies below the baseline.
constexpr FT_Pos kDescentPercent = 12;

int32_t PixelsDown(FT_Pos length) { return static_cast<int32_t>((length & -kPixel) / kPixel); }
int32_t PixelsUp(FT_Pos length) { return PixelsDown(length + kPixel - 1); }
FT_Pos EmOf(const FontRequest& request) { return request.size * kPixel; }
FT_Pos DescentOf(const FontRequest& request) { return EmOf(request) * kDescentPercent / 100; }
bool IsVertical(const FontRequest& request) { return request.face.starts_with('@'); }
std::string_view FaceOf(const FontRequest& request) { return request.face.substr(IsVertical(request)); }

/// The Far Eastern faces set ASCII at half the width of an ideograph, and documents count on that.
bool IsHalfWidth(const FontRequest& request, char16_t character) {
  return request.charset != Charset::Default && character < 0x80;
}

/// Brackets, dashes and arrows turn in vertical writing. Kana, ideographs and the characters that are
/// vertical forms already do not.
bool Turns(char16_t character) {
  constexpr char16_t kFirstKana = 0x3041, kLongVowelMark = 0x30FC, kLastVerticalForm = 0xFE4F;
  return character < kFirstKana || character > kLastVerticalForm || character == kLongVowelMark;
}

class FreeTypeFonts final : public SystemFonts {
 public:
  bool CoversCharset(const FontRequest& request) override {
    return Catalog().Covers(FaceOf(request), request.charset);
  }

  std::optional<CharacterCell> Measure(const FontRequest& request, char16_t character) override {
    const FT_Outline* outline = LoadOutline(request, character);
    if (!outline) return std::nullopt;
    FT_BBox ink;
    Catalog().Scaler().FT_Outline_Get_CBox(outline, &ink);
    return CharacterCell{.left = PixelsDown(ink.xMin),
                         .width = PixelsUp(ink.xMax) - PixelsDown(ink.xMin),
                         .ascent = PixelsUp(std::max(ink.yMax, EmOf(request) - DescentOf(request))),
                         .descent = PixelsUp(std::max(-ink.yMin, DescentOf(request)))};
  }

  bool Draw(const FontRequest& request, char16_t character, const CoverageSurface& surface, int32_t x,
            int32_t y) override {
    FT_Outline* outline = LoadOutline(request, character);
    if (!outline) return false;
    const FreeType& scaler = Catalog().Scaler();
    loaded_.reset();  // It moves.
    scaler.FT_Outline_Translate(outline, x * kPixel, (FT_Pos{surface.height} - y) * kPixel);
    const FT_Bitmap target{.rows = static_cast<unsigned>(surface.height),
                           .width = static_cast<unsigned>(surface.width),
                           .pitch = surface.width,
                           .buffer = surface.pixels,
                           .num_grays = kGrayLevels,
                           .pixel_mode = FT_PIXEL_MODE_GRAY};
    return scaler.FT_Outline_Get_Bitmap(Catalog().Library(), outline, &target) == 0;
  }

 private:
  FontCatalog& Catalog() { return catalog_ ? *catalog_ : catalog_.emplace(FontCatalog::UserRecord()); }

  /// What the glyph slot of a face holds, as `LoadOutline` left it.
  struct LoadedOutline {
    FT_Face face;
    int32_t size;
    char16_t character;
    bool half_width;
    bool vertical;

    bool operator==(const LoadedOutline&) const = default;
  };

  /// The outline lasts until the next one is loaded. A glyph is measured and then drawn, so the outline that
  /// was measured is drawn without loading it again.
  FT_Outline* LoadOutline(const FontRequest& request, char16_t character) {
    const FreeType& scaler = Catalog().Scaler();
    FT_Face face = Catalog().FaceWith(FaceOf(request), request.charset, character);
    const LoadedOutline wanted{face, request.size, character, IsHalfWidth(request, character),
                               IsVertical(request)};
    if (face && loaded_ == wanted) return &face->glyph->outline;
    loaded_.reset();
    if (!face || scaler.FT_Set_Pixel_Sizes(face, 0, request.size) != 0 ||
        scaler.FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      return nullptr;
    }

    FT_Outline* outline = &face->glyph->outline;
    const FT_Pos half_em = EmOf(request) / 2;
    if (const FT_Pos advance = face->glyph->advance.x; IsHalfWidth(request, character) && advance > half_em) {
      const FT_Matrix condense{.xx = kOne * half_em / advance, .xy = 0, .yx = 0, .yy = kOne};
      scaler.FT_Outline_Transform(outline, &condense);
    }
    if (IsVertical(request) && Turns(character)) {
      // A quarter turn clockwise that takes the em square onto itself.
      const FT_Matrix turn{.xx = 0, .xy = kOne, .yx = -kOne, .yy = 0};
      scaler.FT_Outline_Transform(outline, &turn);
      scaler.FT_Outline_Translate(outline, DescentOf(request), EmOf(request) - DescentOf(request));
    }
    loaded_ = wanted;
    return outline;
  }

  std::optional<FontCatalog> catalog_;
  std::optional<LoadedOutline> loaded_;
};

}  // namespace

SystemFonts& InstalledFonts() {
  static FreeTypeFonts fonts;
  return fonts;
}

}  // namespace platform
