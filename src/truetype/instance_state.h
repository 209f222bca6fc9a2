// What the programs of a font share at one size: graphics state, storage, control values, functions.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/matrix.h"
#include "runtime/transient_heap.h"
#include "truetype/glyph_element.h"
#include "truetype/max_profile.h"
#include "truetype/round_state.h"
#include "truetype/scaler.h"

namespace qv::truetype {

using Bytecode = std::span<const uint8_t>;

/// The part of the graphics state that the control value program hands on to the glyph programs.
struct TTGraphicsState {
  /// The bits of `instruction_control`.
  static constexpr int32_t kGridFittingOff = 1;
  static constexpr int32_t kKeepDefaults = 2;

  F26Dot6 control_value_cut_in = 68;
  F26Dot6 single_width_cut_in = 0;
  F26Dot6 minimum_distance = kPixel;
  int32_t instruction_control = 0;
  TTRoundState round_state;
  int16_t single_width = 0;  ///< In font units.
  int16_t delta_base = 9;
  uint16_t delta_shift = 3;
  bool auto_flip = true;
};

/// The size at which a font is hinted.
struct TTSize {
  TTSize() = default;

  /// For a matrix from ems to pixels. With `whole_pixels` the two scales are rounded to integers.
  TTSize(const Matrix& matrix, uint16_t units_per_em, bool whole_pixels);

  FixedPoint scales{};  ///< Pixels per em.
  TTScaler scaler;
  TTAxisScaler common;   ///< Of the larger scale: for control values, which belong to neither axis.
  FixedPoint stretch{};  ///< Each scale over the larger.
  uint16_t ppem = 0;     ///< The larger scale, rounded.
  bool uniform = true;
  TTTransformClass transform;
};

struct TTInstructionDefinition {
  uint8_t opcode = 0;
  Bytecode body;
};

/// What outlives one program: everything that the programs of a font share. Its arrays live in an arena and
/// start zeroed. Definitions point into the font program and the control value program, which must outlive
/// it.
struct TTInstanceState {
  /// RCVT may read this many control values, however few the font has.
  static constexpr size_t kReadableControlValues = 256;

  /// The work allowed to the font program, to the control value program, and to all programs of one glyph
  /// together. Jumps and depth have limits of their own, but a tree of calls needs neither to run for ever.
  static constexpr int64_t kStepLimit = 1'000'000;

  TTInstanceState(TransientHeap& arena, const TTMaxProfile& profile, size_t control_value_count);

  /// Makes all twilight points one contour, and renews the allowance of work.
  void BeginGlyph();

  TTMaxProfile profile;
  TTSize size;
  TTGraphicsState defaults;
  TTGraphicsState graphics;

  std::span<int32_t> stack;
  std::span<int32_t> storage;
  std::span<F26Dot6> control_values;
  std::span<Bytecode> functions;  ///< An undefined function has a null body.
  std::span<TTInstructionDefinition> instruction_definitions;
  size_t instruction_definition_count = 0;
  TTGlyphElement twilight;
  int64_t steps_left = kStepLimit;
};

}  // namespace qv::truetype
