/*
 * Derives the scales of a size from its matrix and allocates the arrays that a font's programs
 * work in; BeginGlyph resets what each glyph starts anew.
 */
#include "truetype/instance_state.h"

#include <algorithm>

namespace qv::truetype {

TTSize::TTSize(const Matrix& matrix, uint16_t units_per_em, bool whole_pixels)
    : scales(AxisScales(matrix)), transform(ClassifyTransform(matrix)) {
  // Must precede the rest, since everything below derives from the rounded scales.
  if (whole_pixels) scales = {Fixed16_16::FromInt(scales.x.Round()), Fixed16_16::FromInt(scales.y.Round())};
  scaler = TTScaler(scales, units_per_em);
  uniform = scales.x == scales.y;
  ppem = static_cast<uint16_t>(std::max(scales.x, scales.y).Round());
  // The larger axis is the common one, so the ratios are at most 1: scales of 80 and 40 give a
  // stretch of 1 and 0.5.
  if (scales.x >= scales.y) {
    common = scaler.x;
    stretch = {1_fx, FixedDiv(scales.y, scales.x)};
  } else {
    common = scaler.y;
    stretch = {FixedDiv(scales.x, scales.y), 1_fx};
  }
}

TTInstanceState::TTInstanceState(TransientHeap& arena, const TTMaxProfile& profile,
                                 size_t control_value_count)
    : profile(profile),
      stack(arena.NewArray<int32_t>(profile.stack_elements, {})),
      storage(arena.NewArray<int32_t>(profile.storage, {})),
      control_values(arena.NewArray<F26Dot6>(control_value_count, {})),
      functions(arena.NewArray<Bytecode>(profile.function_definitions, {})),
      instruction_definitions(arena.NewArray<TTInstructionDefinition>(
          std::min<size_t>(profile.instruction_definitions, UINT8_MAX + 1), {})),
      twilight(TTGlyphElement::Allocate(arena, std::max<size_t>(profile.twilight_points, 1), 1)) {
  BeginGlyph();
}

void TTInstanceState::BeginGlyph() {
  steps_left = kStepLimit;
  twilight.contour_count = 1;
  // One contour spans all twilight points: 16 of them end at 15. The constructor allocates at
  // least one, so the subtraction cannot wrap.
  twilight.contour_ends[0] = static_cast<uint16_t>(twilight.current.size() - 1);
}

}  // namespace qv::truetype
