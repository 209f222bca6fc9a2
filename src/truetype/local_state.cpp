/*
 * Sets up the machine for one run and keeps the values that depend on its vectors in step. Both
 * setters end in UpdateDotProduct, so moves divide by a product that fits the current pair. The
 * stretch is worked out on first use and kept until the projection changes.
 */
#include "truetype/local_state.h"

#include <algorithm>
#include <cstdlib>

namespace qv::truetype {
namespace {

Fixed16_16 StretchAlong(TTVector direction, FixedPoint stretch) {
  if (direction.y == 0) return stretch.x;
  if (direction.x == 0) return stretch.y;

  const auto square = [](F2Dot14 component) {
    // The product has 14 fractional bits and Fixed16_16 has 16, hence the 4: 16384 becomes 65536,
    // which is 1.0.
    return Fixed16_16::FromRaw(TTMul2Dot14(component, component) * 4);
  };
  const Fixed16_16 sum =
      square(direction.x) * (stretch.x * stretch.x) + square(direction.y) * (stretch.y * stretch.y);
  // Besides capping the result, this keeps the shift below within 32 bits: 65536 << 14 is 2^30.
  if (sum > 1_fx) return 1_fx;
  const uint32_t root = TTSqrt(static_cast<uint32_t>(sum.raw) << 14);
  return Fixed16_16::FromRaw(static_cast<int32_t>((root + (1 << 13)) >> 14));
}

/// Programs may address the four metric phantoms of the font's largest glyph, as far as the element reaches.
uint32_t GlyphPointLimit(const TTMaxProfile& profile, const TTGlyphElement& glyph) {
  return std::min<size_t>(profile.PointsOfAnyGlyph() + kVerticalAdvance + 1, glyph.current.size());
}

}  // namespace

TTLocalState::TTLocalState(TTInstanceState& instance, TTProgramKind program,
                           const TTGlyphElement& glyph_element, TTReferences references)
    : instance(instance),
      graphics(instance.graphics),
      program(program),
      references(references),
      stretches_values(program != TTProgramKind::Font && !instance.size.uniform),
      stack_base(instance.stack.data()),
      stack_end(stack_base + instance.stack.size()),
      top(stack_base),
      twilight{instance.twilight, instance.profile.twilight_points, true},
      glyph{glyph_element, GlyphPointLimit(instance.profile, glyph_element), false} {}

void TTLocalState::SetProjection(TTVector vector, TTVector dual_vector) {
  projection = vector;
  dual_projection = dual_vector;
  // Marks the kept stretch as out of date.
  stretch_ = 0_fx;
  UpdateDotProduct();
}

void TTLocalState::SetFreedom(TTVector vector) {
  freedom = vector;
  // Shift sets these flags, so a diagonal vector touches both axes.
  free_axes = (vector.x != 0 ? kTouchedX : 0) | (vector.y != 0 ? kTouchedY : 0);
  UpdateDotProduct();
}

void TTLocalState::UpdateDotProduct() {
  // Moves divide by the product: nearly perpendicular vectors would throw points far away.
  constexpr int kSmallestProduct = kUnit / 16;
  auto product = static_cast<F2Dot14>(Project({freedom.x, freedom.y}));
  // With kUnit as 16384, a product of 1000 becomes 16384 and -1000 becomes -16384.
  if (std::abs(product) < kSmallestProduct) product = product < 0 ? -kUnit : kUnit;
  freedom_dot_projection = product;
}

Fixed16_16 TTLocalState::Stretch() {
  if (stretch_ == 0_fx) stretch_ = StretchAlong(projection, instance.size.stretch);
  return stretch_;
}

}  // namespace qv::truetype
