#include "fonts/faux_font.h"

#include <cmath>
#include <numbers>

#include "fonts/design_space.h"
#include "fonts/standard_fonts.h"
#include "fonts/stroke_thickening.h"
#include "runtime/new.h"

namespace qv::fonts::substitution {
namespace {

constexpr int32_t kThickestStem = 300;
constexpr int32_t kLowestXHeight = 300;
constexpr int32_t kSteepestAngle = 45;

/// Writers' StemV says little of a face's weight when it is small (ArialMT's is often 50), and a substitute
/// drawn thinner than the regular face of its kind reads as hairlines.
int32_t StemOf(const FontDescriptor& descriptor, int32_t default_stem) {
  if (descriptor.stem_v == 0) return default_stem;
  return std::clamp<int32_t>(descriptor.stem_v, RegularStemOf(descriptor.flags), kThickestStem);
}

/// A typewriter face is drawn as with one pen, its level strokes nearly as heavy as its upright ones, while the
/// masters' level strokes hardly thicken with their weight. So of the weight that a fixed-pitch font has beyond
/// the regular typewriter face the masters give a quarter and a broader pen, which thickens every stroke alike,
/// the rest: the uprights keep the stem, and the ink of Courier-Bold's own design is met.
std::pair<int32_t, int32_t> BlendAndPenOf(const FontDescriptor& descriptor, int32_t stem) {
  const int32_t regular = RegularStemOf(kFixedPitch);
  if (!(descriptor.flags & kFixedPitch) || stem <= regular) return {stem, 0};
  const int32_t blended = regular + (stem - regular) / 4;
  return {blended, stem - blended};
}

Fixed16_16 SlantOf(int32_t degrees) {
  const double radians = -std::clamp(degrees, -kSteepestAngle, kSteepestAngle) * std::numbers::pi / 180;
  // In double precision the tangent of 45 degrees falls just short of 1, and would be truncated.
  return Fixed16_16::FromDouble(static_cast<float>(std::tan(radians)));
}

/// Glyphs are only ever made smaller.
Fixed16_16 ScaleFor(int32_t wanted, int32_t master) {
  return std::min(Fixed16_16::FromInt(wanted) / master, 1_fx);
}

resources::PerMaster<Fixed16_16> Scaled(const resources::PerMaster<int16_t>& lengths, Fixed16_16 scale) {
  return {scale * lengths[0], scale * lengths[1], scale * lengths[2], scale * lengths[3]};
}

}  // namespace

struct FauxFont::Family {
  static Family For(const FontDescriptor& descriptor) {
    if (descriptor.flags & kSerif) return {resources::SerifMaster(), resources::kSerifMetrics, 662};
    return {resources::SansMaster(), resources::kSansMetrics, 718};
  }

  data_io::ByteSpan program;
  const resources::MasterMetrics& metrics;
  /// Taken in place of the descriptor's, which documents often get wrong.
  int32_t cap_height;
};

FauxFont::FauxFont(AppContext& ctx, const FontDescriptor& descriptor, const resources::GlyphWidths& widths,
                   const LigatureWidths& ligature_widths)
    : FauxFont(ctx, Family::For(descriptor), descriptor, widths, ligature_widths) {}

FauxFont::FauxFont(AppContext& ctx, const Family& family, const FontDescriptor& descriptor,
                   const resources::GlyphWidths& widths, const LigatureWidths& ligature_widths)
    : CFF(ctx, New<data_io::RawDataStore>(ctx, family.program)),
      metrics_(family.metrics),
      widths_(widths),
      ligature_widths_(ligature_widths),
      stem_(StemOf(descriptor, metrics_.default_stem)),
      capitals_only_(descriptor.flags & (kAllCap | kSmallCap)),
      slant_(SlantOf(descriptor.italic_angle)),
      capital_scale_(ScaleFor(family.cap_height, metrics_.cap_height)) {
  const int32_t x_height = descriptor.x_height == 0
                               ? metrics_.x_height
                               : std::clamp<int32_t>(descriptor.x_height, kLowestXHeight, metrics_.x_height);
  if (descriptor.flags & kSmallCap) {
    lowercase_scale_ = ScaleFor(x_height, metrics_.cap_height);
  } else {
    lowercase_scale_ = descriptor.flags & kAllCap ? capital_scale_ : ScaleFor(x_height, metrics_.x_height);
  }
  std::tie(stem_, pen_) = BlendAndPenOf(descriptor, stem_);
}

/// The pen's growth on each side of a stroke, in the units of a glyph drawn at `scale`.
void FauxFont::Thicken(PathPoints& path, PathPoints::Cursor first, Fixed16_16 scale) const {
  if (pen_ != 0) ThickenStrokes(Context(), path, first, Fixed16_16::FromInt(pen_) / 2 / scale);
}

std::pair<uint32_t, Fixed16_16> FauxFont::Drawn(uint32_t glyph) const {
  const uint32_t capital = resources::kCapitalForms[glyph];
  return {capitals_only_ ? capital : glyph, glyph == capital ? capital_scale_ : lowercase_scale_};
}

Matrix FauxFont::GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) {
  return MatrixConcat(AppendFitted(path, glyph), matrix);
}

Matrix FauxFont::GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) {
  const PathPoints::Cursor first = path.end();
  const Matrix shape = AppendFitted(path, glyph);
  return PlaceOnDevice(path, first, shape, ExactFontMatrix(), to_device);
}

Matrix FauxFont::AppendFitted(PathPoints& path, uint32_t glyph) {
  if (glyph >= widths_.size()) return AppendLigature(path, glyph - widths_.size());
  if (widths_[glyph] == 0) return {};

  const auto [drawn, scale] = Drawn(glyph);
  const resources::MasterGlyph& masters = metrics_.glyphs[drawn];
  const GlyphFit fit =
      FitGlyph({Scaled(metrics_.stems, scale), Scaled(masters.advances, scale), masters.extension}, stem_,
               widths_[glyph]);
  const PathPoints::Cursor first = path.end();
  AppendGlyph(path, drawn, &fit.weights);
  Thicken(path, first, scale);
  return {.a = scale * fit.compression, .c = scale * slant_, .d = scale};
}

/// Each letter gets the share of the ligature's width that its own width has of theirs together, and is
/// fitted to it like a glyph of its own. Letters of the same case share a scale, so one matrix maps them all
/// once each letter's points are moved along and compressed.
Matrix FauxFont::AppendLigature(PathPoints& path, uint32_t ligature) {
  if (ligature >= kLigatureCount || ligature_widths_[ligature] == 0) return {};

  const auto master_glyph = [](char letter) {
    const std::string_view name(&letter, 1);
    return static_cast<uint32_t>(std::ranges::find(resources::kMasterGlyphNames, name) -
                                 resources::kMasterGlyphNames.begin());
  };
  const std::string_view letters = kLigatureNames[ligature];
  const auto natural_width = [&](uint32_t glyph) -> int32_t {
    if (widths_[glyph] != 0) return widths_[glyph];
    const resources::PerMaster<int16_t>& advances = metrics_.glyphs[glyph].advances;
    return std::max((advances[0] + advances[1] + advances[2] + advances[3]) / 4, 1);
  };
  int32_t total = 0;
  for (const char letter : letters) total += natural_width(master_glyph(letter));

  const Fixed16_16 scale = Drawn(master_glyph(letters[0])).second;
  const PathPoints::Cursor ligature_start = path.end();
  int64_t offset = 0;
  for (const char letter : letters) {
    const uint32_t glyph = master_glyph(letter);
    const int32_t share =
        static_cast<int32_t>(int64_t{ligature_widths_[ligature]} * natural_width(glyph) / total);
    const uint32_t drawn = Drawn(glyph).first;
    const resources::MasterGlyph& masters = metrics_.glyphs[drawn];
    const GlyphFit fit = FitGlyph(
        {Scaled(metrics_.stems, scale), Scaled(masters.advances, scale), masters.extension}, stem_, share);

    const auto first = static_cast<ptrdiff_t>(path.size());
    AppendGlyph(path, drawn, &fit.weights);
    const Fixed16_16 shift = Fixed16_16::FromInt(static_cast<int32_t>(offset)) / scale;
    for (auto point = path.begin() + first; point != path.end(); ++point) {
      if (point->Code() == PathCode::Close) continue;
      const FixedPoint p = point->Position();
      *point = PackedPoint(point->Code(), {p.x * fit.compression + shift, p.y});
    }
    offset += share;
  }
  Thicken(path, ligature_start, scale);
  return {.a = scale, .c = scale * slant_, .d = scale};
}

}  // namespace qv::fonts::substitution
