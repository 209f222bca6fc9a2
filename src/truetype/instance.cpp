/*
 * Keeps a font ready at one size and builds glyphs at it. SetUpInstance picks a hinting size,
 * makes the scales and runs the font's programs, whose results stay in the shared state; LoadGlyph
 * then hints with that state, so its points are for whatever matrix was set up last. The out
 * matrix undoes the change of size.
 */
#include "truetype/instance.h"

#include <algorithm>

#include "truetype/glyph_hinter.h"
#include "truetype/interpreter.h"

namespace qv::truetype {
namespace {

constexpr Fixed16_16 kOversampling = 4_fx;
constexpr Fixed16_16 kLargestOversampledSize = 100_fx;
// Equals the oversampling times its largest size, so there is no jump at 100 pixels: both ways of
// choosing the scale give 4 there.
constexpr Fixed16_16 kLargestHintedSize = 400_fx;

bool IsPlainScale(const Matrix& matrix) { return matrix.b == 0_fx && matrix.c == 0_fx; }

}  // namespace

TTInstance::TTInstance(TransientHeap& arena, const TTHintingData& font)
    : font_(font), state_(arena, font.profile, font.control_values.size()) {}

TTGlyphElement TTInstance::AllocateElement(TransientHeap& arena) const {
  // An empty glyph has one point, even in a font that declares none.
  return TTGlyphElement::Allocate(arena, font_.profile.PointsOfAnyGlyph() + 1 + kPhantomCount,
                                  font_.profile.ContoursOfAnyGlyph() + 1);
}

TTError TTInstance::SetUpInstance(const Matrix& device_matrix, TTGlyphElement& scratch) {
  // A failure is remembered too, and returned again without a rerun.
  if (device_matrix_ == device_matrix) return set_up_error_;
  const bool is_first_size = !device_matrix_;
  device_matrix_ = device_matrix;
  ChooseMatrices(device_matrix);
  state_.size = TTSize(matrix_, font_.units_per_em, font_.whole_pixel_sizes);

  set_up_error_ = is_first_size ? TTRunFontProgram(state_, font_.font_program, scratch) : TTError::None;
  if (!Failed(set_up_error_)) {
    set_up_error_ = TTRunPreProgram(state_, font_.control_value_program, font_.control_values, scratch);
  }
  return set_up_error_;
}

// At 20 pixels a glyph is hinted at 80 and scaled back by 1/4; at 800 it is hinted at 400 and
// doubled. A size of zero counts as oversampled, so nothing is divided by it.
void TTInstance::ChooseMatrices(const Matrix& device_matrix) {
  const FixedPoint scales = AxisScales(device_matrix);
  const Fixed16_16 size = std::max(scales.x, scales.y);
  const bool oversampled = size <= kLargestOversampledSize;
  const Fixed16_16 scale = oversampled ? kOversampling : FixedDiv(kLargestHintedSize, size);
  const Fixed16_16 back = oversampled ? FixedDiv(1_fx, kOversampling) : FixedDiv(size, kLargestHintedSize);
  const Matrix scaled = MatrixConcat(Matrix::Scale(scale, scale), device_matrix);

  // The scaler's y axis points up and the device's down. Upright text keeps the device's.
  const bool upright = IsPlainScale(scaled) && scaled.a > 0_fx && scaled.d < 0_fx;
  matrix_ = {scaled.a, -scaled.b, scaled.c, upright ? scaled.d : -scaled.d, 0_fx, 0_fx};
  out_matrix_ = Matrix::Scale(back, upright ? back : -back);
}

TTError TTInstance::LoadGlyph(const TTGlyphNode& glyph, bool hinted, TTGlyphElement& element) {
  const bool grid_fitting_off = state_.graphics.instruction_control & TTGraphicsState::kGridFittingOff;
  TTGlyphHinter hinter(state_, font_.units_per_em, hinted && !Failed(set_up_error_) && !grid_fitting_off);
  state_.BeginGlyph();
  element.contour_count = 0;
  if (const TTError error = hinter.Build(glyph, matrix_, element); Failed(error)) return error;

  // The hinter works upright with positive scales, so mirroring, rotation and skew are added here,
  // to the phantoms as well. Upright text has a negative d and takes this step too.
  if (!IsPlainScale(matrix_) || matrix_.a < 0_fx || matrix_.d < 0_fx) {
    TransformPoints(element.current.first(element.PointCount() + kPhantomCount), matrix_,
                    AxisScales(matrix_));
  }
  return TTError::None;
}

}  // namespace qv::truetype
