#include "pdf/textextract/word_gaps.h"

#include <algorithm>

namespace qv::pdf::textextract {
namespace {

/// Where a font gives no space: a little less than the tightest space of justified type, and more than
/// the widest kern.
constexpr Fixed16_16 kStepWithoutSpace = 0.2_fx;

/// Half the font's space, within these. Tight lines shrink a space by a third at most.
constexpr Fixed16_16 kShortestStep = 0.1_fx;
constexpr Fixed16_16 kLongestStep = 0.3_fx;

/// More than the rise of a superscript, less than the distance of two lines.
constexpr Fixed16_16 kHighestRise = 0.5_fx;

Fixed16_16 Dot(FixedPoint a, FixedPoint b) { return FixedAddSat(a.x * b.x, a.y * b.y); }
Fixed16_16 Cross(FixedPoint a, FixedPoint b) { return FixedSubSat(a.x * b.y, a.y * b.x); }

}  // namespace

void WordGaps::BeginRun(const render::GlyphRunState& run, Fixed16_16 space) {
  const Measure measure = {run.GlyphMatrix(), run.Ctm().Linear(), run.IsVertical(), run.CharStep(), space};
  if (measured_ && measure == measure_) return;
  measure_ = measure;
  measured_ = true;

  // The pen moves along the em of the writing direction; vertical fonts advance down their columns.
  const Matrix m = run.GlyphToDevice();
  const FixedPoint along = run.IsVertical() ? FixedPoint{-m.c, -m.d} : FixedPoint{m.a, m.b};
  const FixedPoint across = run.IsVertical() ? FixedPoint{m.a, m.b} : FixedPoint{m.c, m.d};
  const Fixed16_16 em = FixedHypot(along.x, along.y);
  run_has_size_ = em > 0_fx;
  if (!run_has_size_) return;

  const Fixed16_16 step = space > 0_fx ? std::clamp(space / 2, kShortestStep, kLongestStep) : kStepWithoutSpace;
  const FixedPoint direction = {along.x / em, along.y / em};
  run_ = {direction, Dot(direction, TransformVector(measure.char_step, measure.ctm)), em * step,
          FixedHypot(across.x, across.y) * kHighestRise};
  run_.near = std::min(run_.longest_step, run_.highest_rise) - std::max(run_.spacing, 0_fx);
}

bool WordGaps::IsFar(FixedPoint move) const {
  const Fixed16_16 rise = Abs(Cross(last_.direction, move));
  const Fixed16_16 step = FixedAddSat(Dot(last_.direction, move), last_.spacing);
  return rise > std::max(last_.highest_rise, run_.highest_rise) ||
         step > std::max(last_.longest_step, run_.longest_step);
}

void WordGaps::EndString(FixedPoint end) {
  if (!run_has_size_) return;
  last_ = run_;
  last_end_ = end;
  has_last_ = true;
}

}  // namespace qv::pdf::textextract
