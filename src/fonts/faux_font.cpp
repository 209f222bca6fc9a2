#include "fonts/faux_font.h"

#include <cmath>
#include <numbers>

#include "fonts/design_space.h"
#include "runtime/new.h"

namespace qv::fonts::substitution {
namespace {

constexpr int32_t kThinnestStem = 20;
constexpr int32_t kThickestStem = 300;
constexpr int32_t kLowestXHeight = 300;
constexpr int32_t kSteepestAngle = 45;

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

FauxFont::FauxFont(AppContext& ctx, const FontDescriptor& descriptor, const resources::GlyphWidths& widths)
    : FauxFont(ctx, Family::For(descriptor), descriptor, widths) {}

FauxFont::FauxFont(AppContext& ctx, const Family& family, const FontDescriptor& descriptor,
                   const resources::GlyphWidths& widths)
    : CFF(ctx, New<data_io::RawDataStore>(ctx, family.program)),
      metrics_(family.metrics),
      widths_(widths),
      stem_(descriptor.stem_v == 0 ? metrics_.default_stem
                                   : std::clamp<int32_t>(descriptor.stem_v, kThinnestStem, kThickestStem)),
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
}

Matrix FauxFont::GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) {
  if (glyph >= widths_.size() || widths_[glyph] == 0) return matrix;

  const uint32_t capital = resources::kCapitalForms[glyph];
  const uint32_t drawn = capitals_only_ ? capital : glyph;
  const Fixed16_16 scale = glyph == capital ? capital_scale_ : lowercase_scale_;
  const resources::MasterGlyph& masters = metrics_.glyphs[drawn];
  const GlyphFit fit =
      FitGlyph({Scaled(metrics_.stems, scale), Scaled(masters.advances, scale), masters.extension}, stem_,
               widths_[glyph]);
  const Matrix shape = {.a = scale * fit.compression, .c = scale * slant_, .d = scale};
  return GetBlendedOutline(path, drawn, MatrixConcat(shape, matrix), &fit.weights);
}

}  // namespace qv::fonts::substitution
