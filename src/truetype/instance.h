// A TrueType font set up for hinting at one size at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/matrix.h"
#include "runtime/transient_heap.h"
#include "truetype/error.h"
#include "truetype/glyph_node.h"
#include "truetype/instance_state.h"

namespace qv::truetype {

/// What hinting needs to know of a font.
struct TTHintingData {
  TTMaxProfile profile;
  uint16_t units_per_em = 0;  ///< 16 to 16,384.
  bool whole_pixel_sizes = false;
  Bytecode font_program;
  Bytecode control_value_program;
  std::span<const int16_t> control_values;
};

/// A font set up for one size at a time.
///
/// Text of up to 100 pixels is hinted at four times its size, which keeps stems even without distorting
/// anti-aliased shapes. Larger text is hinted at 400 pixels and enlarged, which keeps 26.6 coordinates small.
///
/// Nothing here raises or yields once the instance is made. Every fiber that draws with the font shares it,
/// so the caller must not yield between SetUpInstance and the glyphs that are meant for that size.
class TTInstance {
 public:
  /// The arena, and what `font` points to, must outlive the instance.
  TTInstance(TransientHeap& arena, const TTHintingData& font);

  /// An element with room for any glyph of the font.
  TTGlyphElement AllocateElement(TransientHeap& arena) const;

  /// Prepares for a matrix from ems to device pixels; cheap when that has not changed. Returns the failure of
  /// the font program or of the control value program, after which glyphs of this size are not hinted.
  TTError SetUpInstance(const Matrix& device_matrix, TTGlyphElement& scratch);

  /// Builds a glyph's points in an element. OutMatrix maps them to the device.
  TTError LoadGlyph(const TTGlyphNode& glyph, bool hinted, TTGlyphElement& element);

  const Matrix& OutMatrix() const { return out_matrix_; }

 private:
  void ChooseMatrices(const Matrix& device_matrix);

  TTHintingData font_;
  TTInstanceState state_;
  std::optional<Matrix> device_matrix_;  ///< Empty until the font program has run.
  Matrix matrix_{};                      ///< From ems to the space of the loaded points.
  Matrix out_matrix_{};
  TTError set_up_error_ = TTError::None;
};

}  // namespace qv::truetype
