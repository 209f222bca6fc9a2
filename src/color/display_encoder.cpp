/*
 * Turns the destination half of a transform, a matrix followed by per-channel steps, into a matrix
 * and one byte table that DisplayEncoder indexes with 16.16 light. MakeDisplayEncoder first
 * rejects any other arrangement of steps, then evaluates both ends of the table and has
 * FillBetween bisect the rest through LevelAt. A null result at any stage means that the half
 * cannot be expressed this way.
 */
#include "color/display_encoder.h"

#include <algorithm>
#include <optional>
#include <span>

#include "color/signal_traits.h"

namespace qv::color::color_detail {
namespace {

/// Nothing when the channels disagree.
std::optional<uint8_t> LevelAt(StepSpan curves, size_t light) {
  ChannelValues values;
  values.fill(Fixed16_16::FromRaw(static_cast<int32_t>(light)));
  Evaluate(curves, values);
  // Compared before rounding to bytes, so even a difference of one raw unit rejects the shared
  // table.
  if (values[0] != values[1] || values[0] != values[2]) return std::nullopt;
  return im::ByteFromFixed(im::ClampToUnit(values[0]));
}

/// Fills the levels between two known ones. An inverted curve never falls, so halving finds its 255 steps at
/// a thirtieth of the cost of evaluating it everywhere.
bool FillBetween(std::span<uint8_t> levels, StepSpan curves, size_t low, size_t high) {
  // Equal ends settle the whole range without evaluation, because no level between them can differ
  // on a curve that never falls. Neighbours leave an empty span to fill.
  if (high - low == 1 || levels[low] == levels[high]) {
    std::ranges::fill(levels.subspan(low + 1, high - low - 1), uint8_t{levels[low]});
    return true;
  }
  const size_t middle = (low + high) / 2;
  const std::optional<uint8_t> level = LevelAt(curves, middle);
  if (!level) return false;
  levels[middle] = *level;
  return FillBetween(levels, curves, low, middle) && FillBetween(levels, curves, middle, high);
}

}  // namespace

SharedRef<DisplayEncoder> MakeDisplayEncoder(AppContext& ctx, StepSpan half) {
  if (half.empty() || half.front()->GetKind() != ICCEngineStep::Kind::Matrix) return nullptr;
  const StepSpan curves = half.subspan(1);
  // Only steps that treat each channel by itself can be replaced by a table with a single index.
  if (CountLeading(curves, ICCEngineStep::Kind::PerChannel) != curves.size()) return nullptr;
  const std::optional<uint8_t> darkest = LevelAt(curves, 0);
  const std::optional<uint8_t> brightest = LevelAt(curves, Fixed16_16::kOneRaw);
  if (!darkest || !brightest) return nullptr;

  const auto encoder = New<DisplayEncoder>(ctx, ICCStepMatrix3by4::MatrixOf(half.front()));
  // FillBetween reads both ends before it writes anything, so they have to be in place first. It
  // then starts at 32768 and halves 65536 at most 16 times.
  encoder->levels_.front() = *darkest;
  encoder->levels_.back() = *brightest;
  return FillBetween(encoder->levels_, curves, 0, Fixed16_16::kOneRaw) ? encoder : nullptr;
}

}  // namespace qv::color::color_detail
