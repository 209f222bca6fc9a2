// The interpreter of Type 2 charstrings, which draws a glyph into a path in the font's units.
#pragma once

#include <array>
#include <cstdint>

#include "fonts/cff_charset.h"
#include "fonts/cff_index.h"
#include "fonts/cff_operands.h"
#include "runtime/packed_point.h"

namespace qv::fonts::parsers {

/// The share of each of a font's four masters in a glyph; together they make 1.
using BlendWeights = std::array<Fixed16_16, 4>;

/// What the charstrings of one font dictionary can refer to.
struct CharStringResources {
  const CFFIndex& charstrings;
  const CFFIndex& global_subroutines;
  const CFFIndex& local_subroutines;
  const CFFCharset& charset;
  const BlendWeights* blend_weights;  ///< Without them the blend operator is an error.
};

/// Draws a Type 2 charstring into a path, in the font's units. Hints are only counted, so that their masks
/// can be skipped; the width is left to the PDF font; the arithmetic operators do nothing.
class CharStringInterpreter {
 public:
  CharStringInterpreter(data_io::BufferedStream& stream, const CharStringResources& font, PathPoints& path);

  /// Raises `Malformed`; may yield.
  void RunCharString(uint32_t glyph, FixedPoint origin = {});

 private:
  /// How a charstring or a subroutine has ended.
  enum class Outcome { Return, EndOfGlyph };

  Outcome Run(const CFFIndex& index, int64_t entry, int depth);
  Outcome CallSubroutine(const CFFIndex& subroutines, int depth);
  void Draw(int op);
  void Blend();
  void EndChar();

  // These read operands from the bottom of the stack up.
  size_t OperandsLeft() const { return operands_.Count() - next_operand_; }
  Fixed16_16 Next() { return operands_.Number(next_operand_++); }
  FixedPoint NextPair() { return {Next(), Next()}; }
  FixedPoint NextAlong(bool horizontal) {
    return horizontal ? FixedPoint{Next(), 0_fx} : FixedPoint{0_fx, Next()};
  }
  void Lines(size_t operands_to_leave);
  void Curves(size_t operands_to_leave);
  void AlternatingLines(bool horizontal);
  void AlternatingCurves(bool horizontal);
  void ParallelCurves(bool horizontal);
  void Flex(int op);

  // Each point is relative to the one before.
  void MoveBy(FixedPoint step);
  void LineBy(FixedPoint step);
  void CurveBy(const std::array<FixedPoint, 3>& steps);
  void Step(FixedPoint step, PathCode code);
  void Open();
  void Close();

  AppContext& ctx_;
  data_io::BufferedStream& stream_;
  const CharStringResources& font_;
  PathPoints& path_;

  TransientHeap scratch_;  ///< For the code that is running, since reading a subroutine moves the stream.
  CFFOperands operands_;
  size_t next_operand_ = 0;
  FixedPoint point_{};
  bool is_open_ = false;
  bool in_accented_glyph_ = false;
  size_t stem_count_ = 0;
  int64_t bytes_left_;
};

}  // namespace qv::fonts::parsers
