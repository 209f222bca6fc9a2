// Here, not under `qv::text_traits_detail`'s own folder: a font of the device is a font program like these.
#include "fonts/win_font.h"

#include "fonts/system_font_faces.h"
#include "im/image_sampler.h"
#include "im/raster_geometry.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::text_traits_detail {
namespace {

using fonts::GlyphBitmap;

/// The blank pixels around a glyph, into which resampling lets it fade.
constexpr int32_t kBorder = 1;

/// A character as the device draws it: upright, at a whole number of pixels to the em.
struct DeviceGlyph {
  platform::FontRequest request;
  char16_t character;
  /// Both from the glyph's origin: the character's own origin, and its cell.
  IntPoint pen;
  IntRect box;
};

int32_t PixelSizeOf(const Matrix& m) {
  return std::max(std::max({Abs(m.a), Abs(m.b), Abs(m.c), Abs(m.d)}).Round(), 1);
}

/// Device y runs downwards, so an upright matrix has d = -a.
bool IsPlainScale(const Matrix& m) {
  return m.b == 0_fx && m.c == 0_fx && m.a >= 0_fx && Abs(FixedAddSat(m.a, m.d)).raw <= 1;
}

class WinFontBitmapCache final : public fonts::BitmapCache {
 public:
  WinFontBitmapCache(AppContext& ctx, const Matrix& matrix, const WinFont::Style& style)
      : BitmapCache(ctx, matrix), style_(style), size_(PixelSizeOf(matrix)) {}

 private:
  GlyphBitmap& RenderGlyph(uint32_t key, fonts::Font&, const IntRect* clip) override {
    const std::optional<DeviceGlyph> glyph = Measure(static_cast<char16_t>(key));
    if (!glyph) return Blank(key);
    const IntRect& visible = clip ? *clip : kUnboundedRect;
    if (!IsPlainScale(DeviceMatrix())) return Resample(*glyph, visible);

    GlyphBitmap& bitmap = AllocGlyphBitmap(key, IntersectRect(glyph->box, visible));
    return Draw(*glyph, bitmap.Box(), bitmap.Coverage()) ? bitmap : Blank(key);
  }

  GlyphBitmap& Blank(uint32_t key) { return AllocGlyphBitmap(key, {}); }

  std::optional<DeviceGlyph> Measure(char16_t character) const {
    const bool turned = style_.vertical && HasVerticalForm(style_.collection, character);
    platform::FontRequest request = MakeFontRequest(style_.collection, style_.serif, turned);
    request.size = size_;
    const auto cell = Context().Traits().SystemFonts().Measure(request, character);
    if (!cell) return std::nullopt;

    // In vertical writing a cell stands on the glyph's origin, and moves as far to the right as up.
    const IntPoint pen = style_.vertical ? IntPoint{cell->descent, -cell->descent} : IntPoint{};
    const IntRect box = {cell->left, -cell->ascent, cell->left + std::max(cell->width, 1), cell->descent};
    return DeviceGlyph{request, character, pen, OffsetRectSaturating(box, pen.x, pen.y)};
  }

  /// Draws the part of the glyph that lies in `window`, whose pixels are given.
  bool Draw(const DeviceGlyph& glyph, const IntRect& window, std::span<uint8_t> pixels) const {
    std::ranges::fill(pixels, 0);
    return !window.IsEmpty() &&
           Context().Traits().SystemFonts().Draw(glyph.request, glyph.character,
                                                 {pixels.data(), window.Width(), window.Height()},
                                                 glyph.pen.x - window.x0, glyph.pen.y - window.y0);
  }

  GlyphBitmap& Resample(const DeviceGlyph& glyph, const IntRect& visible) {
    AppContext& ctx = Context();
    const Matrix& m = DeviceMatrix();
    const Matrix to_device = {m.a / size_, m.b / size_, m.c / -size_, m.d / -size_};
    const std::optional<Matrix> from_device = TryMatrixInverse(to_device);
    const IntRect box = IntersectRect(im::TransformIntRect(glyph.box, to_device), visible);
    if (!from_device || box.IsEmpty()) return Blank(glyph.character);

    const IntRect source = IntersectRect(glyph.box, im::TransformIntRect(box, *from_device));
    const IntRect window = RectInset(source, -kBorder, -kBorder);
    MemoryBuffer<uint8_t> surface(ctx);
    const auto no_surface = Try(ctx, [&] { surface.Resize(size_t{1} * window.Width() * window.Height()); });
    if (no_surface || !Draw(glyph, window, surface.Span())) return Blank(glyph.character);

    GlyphBitmap& bitmap = AllocGlyphBitmap(glyph.character, box);
    const im::PlaneDescriptor plane = {surface.data(), window.x0, window.y0, im::MaskLayout(window.Width())};
    Sample({.matrix = to_device, .raster = {plane, window}, .source = source, .clip = box}, bitmap);
    return bitmap;
  }

  void Sample(const im::SamplerRequest& request, GlyphBitmap& bitmap) const {
    const TransientHeap::Frame frame(Context().Arena());
    im::base_image_sampler& sampler = im::MakeFontImageSampler(Context(), Context().Arena(), request);
    const IntRect& box = bitmap.Box();
    const im::PlaneDescriptor coverage = {bitmap.Coverage().data(), box.x0, box.y0,
                                          im::MaskLayout(box.Width())};
    const IntRect sampled = IntersectRect(sampler.Bounds(), box);
    std::ranges::fill(bitmap.Coverage(), 0);
    for (int32_t y = sampled.y0; y < sampled.y1; ++y) {
      sampler.SampleSpan({y, sampled.x0, sampled.x1});
      for (int32_t x = sampled.x0; x < sampled.x1; ++x) *coverage.At(x, y) = *sampler.Output().At(x, y);
    }
  }

  WinFont::Style style_;
  int32_t size_;
};

}  // namespace

SharedRef<fonts::BitmapCache> WinFont::MakeBitmapCache(const Matrix& device_matrix) {
  return New<WinFontBitmapCache>(Context(), device_matrix, style_);
}

}  // namespace qv::text_traits_detail
