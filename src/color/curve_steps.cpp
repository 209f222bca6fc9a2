/*
 * Turns one tone curve of a profile into a step that changes a single channel, or into no step for
 * an identity curve. MakeCurveStep picks the maker by the curve's kind. To invert, a gamma takes
 * its reciprocal, a parametric curve is solved for x, and a table is resampled into a new one. The
 * makers check parameters while the chain is built, and evaluation does not check them again.
 */
#include "color/curve_steps.h"

#include <algorithm>

#include "color/grid.h"
#include "color/signal_traits.h"
#include "runtime/errors.h"

namespace qv::color::color_detail {
namespace {

using im::ClampToUnit;

/// Applies a function of one value to one channel.
template <typename Curve>
class ICCStepCurve final : public ICCEngineStep {
 public:
  // Braces let one constructor fill plain structs such as GammaCurve and call explicit
  // constructors such as TableCurve's.
  template <typename... Args>
  explicit ICCStepCurve(size_t channel, const Args&... args)
      : ICCEngineStep(Kind::PerChannel), curve_{args...}, channel_(channel) {}

  bool IsIdentity() const override { return curve_.IsIdentity(); }
  void Evaluate(ChannelValues& values) const override { values[channel_] = curve_(values[channel_]); }

 private:
  Curve curve_;
  size_t channel_;
};

/// Light below 0 counts as none. FixedPow would take it through as many products as a profile's exponent
/// says.
Fixed16_16 Power(Fixed16_16 base, Fixed16_16 exponent) { return FixedPow(std::max(base, 0_fx), exponent); }

struct GammaCurve {
  Fixed16_16 exponent;

  bool IsIdentity() const { return exponent == 1_fx; }
  Fixed16_16 operator()(Fixed16_16 x) const { return Power(x, exponent); }
};

/// Every parametric type in the terms of the most general: cx + f below d, and (ax + b)^g + e from there on.
struct ParametricCurve {
  CurveParameters p;
  bool identity;

  bool IsIdentity() const { return identity; }
  Fixed16_16 operator()(Fixed16_16 x) const {
    return x < p.d ? p.c * x + p.f : ClampToUnit(Power(p.a * x + p.b, p.g) + p.e);
  }
};

class InverseParametricCurve {
 public:
  // The threshold is the output that the linear part reaches at d, and it tells the inverse which
  // part a value came from. With c = 0.0774, d = 0.04045 and f = 0 it is about 0.0031.
  explicit InverseParametricCurve(const ParametricCurve& forward)
      : forward_(forward),
        exponent_(1_fx / forward.p.g),
        threshold_(forward.p.c * forward.p.d + forward.p.f) {}

  bool IsIdentity() const { return forward_.IsIdentity(); }
  Fixed16_16 operator()(Fixed16_16 y) const {
    const CurveParameters& p = forward_.p;
    // With c at 0 the whole stretch below d gives the same output, so no single x can be recovered
    // and 0 stands for all of it.
    if (y < threshold_) return p.c == 0_fx ? 0_fx : (y - p.f) / p.c;
    // Undoes the forward steps in reverse order. With g = 2, a = b = 0.5 and e = 0, x = 0.5 gives
    // 0.5625; back again, the root is 0.75, and (0.75 - 0.5) / 0.5 = 0.5.
    return ClampToUnit((Power(y - p.e, exponent_) - p.b) / p.a);
  }

 private:
  ParametricCurve forward_;
  Fixed16_16 exponent_;
  Fixed16_16 threshold_;
};

class TableCurve {
 public:
  explicit TableCurve(const TableRef& table) : table_(table), entries_(table->Values()) {}

  bool IsIdentity() const {
    // Tables of no entries or one count as identity, since interpolation needs two neighbours. A
    // longer table is recognised only at kByteCurveSize and with every entry exact; a straight
    // line of another size is still evaluated.
    if (entries_.size() != kByteCurveSize) return entries_.size() < 2;
    for (size_t i = 0; i < kByteCurveSize; ++i) {
      if (entries_[i] != DecodeEntry8(i)) return false;
    }
    return true;
  }

  Fixed16_16 operator()(Fixed16_16 x) const {
    const GridCell cell(x, entries_.size());
    return cell.Interpolate(entries_[cell.index], entries_[cell.index + 1]);
  }

 private:
  // Holds the table alive for as long as entries_ points into it.
  TableRef table_;
  std::span<const Fixed16_16> entries_;
};

using ICCStepGamma = ICCStepCurve<GammaCurve>;
using ICCStepParametricCurve = ICCStepCurve<ParametricCurve>;
using ICCStepInverseParametricCurve = ICCStepCurve<InverseParametricCurve>;
using ICCStep1DTable = ICCStepCurve<TableCurve>;

ParametricCurve Generalize(AppContext& ctx, const ICCTagTRC& curve) {
  CurveParameters p = curve.parameters;
  const bool flat_toe =
      curve.kind == ICCTagTRC::Kind::Parametric1 || curve.kind == ICCTagTRC::Kind::Parametric2;
  if (flat_toe) {
    Require(ctx, p.a != 0_fx);
    // In these types c is an offset, not a slope, so it moves to e and f. With a = 1.25, b = -0.25
    // and c = 0.1 the parts meet at d = 0.2, where both give 0.1.
    p = {.g = p.g, .a = p.a, .b = p.b, .d = -p.b / p.a, .e = p.c, .f = p.c};
  }
  const bool identity = p.g == 1_fx && p.a == 1_fx && p.b == 0_fx && (flat_toe || p.c == 1_fx) &&
                        p.d == 0_fx && p.e == 0_fx && p.f == 0_fx;
  return {p, identity};
}

void MakeParametricStep(StepChain& chain, CurveSense sense, const ICCTagTRC& curve, size_t channel) {
  const ParametricCurve forward = Generalize(chain.Context(), curve);
  if (sense == CurveSense::AsStored) return chain.Append<ICCStepParametricCurve>(channel, forward);
  const CurveParameters& p = curve.parameters;
  // The exponent 1 / g needs a positive g, and comparing an output with the threshold separates
  // the two parts only if neither falls.
  Require(chain.Context(), p.g > 0_fx && p.a >= 0_fx && p.c >= 0_fx);
  chain.Append<ICCStepInverseParametricCurve>(channel, forward);
}

void MakeGammaStep(StepChain& chain, CurveSense sense, Fixed16_16 gamma, size_t channel) {
  if (sense == CurveSense::Inverted) {
    Require(chain.Context(), gamma > 0_fx);
    gamma = 1_fx / gamma;
  }
  chain.Append<ICCStepGamma>(channel, gamma);
}

/// The inverse of a table of at least two entries, which is first made to rise.
TableRef InvertTable(AppContext& ctx, std::span<const Fixed16_16> entries) {
  const size_t count = entries.size();
  MemoryBuffer<Fixed16_16> rising(ctx, entries);
  // Without the reversal, the running maximum below would flatten a falling table to its first
  // entry. On a rising one it only fills dips: {0, 0.5, 0.4, 1} becomes {0, 0.5, 0.5, 1}.
  if (rising.Back() < rising.Front()) std::reverse(rising.begin(), rising.end());
  for (size_t i = 1; i < count; ++i) rising[i] = std::max(rising[i], rising[i - 1]);

  TableRef inverse = New<ICCTableData>(ctx, count);
  const std::span<Fixed16_16> values = inverse->Values();
  const auto intervals = static_cast<int32_t>(count - 1);
  // Both y and the entries rise, so i never has to move back, and one pass serves all outputs.
  for (size_t k = 0, i = 0; k < count; ++k) {
    const Fixed16_16 y = GridPosition(k, count);
    while (i + 2 < count && y >= rising[i + 1]) ++i;
    // A plateau has no rise, and one raw unit keeps the division below from being by zero.
    const Fixed16_16 rise = std::max(rising[i + 1] - rising[i], Fixed16_16::FromRaw(1));
    // For {0, 0.25, 1} and y = 0.5, i is 1 and the rise 0.75, which gives 0.5 + 0.25 / (0.75 * 2),
    // about 0.667.
    values[k] = GridPosition(i, count) + (y - rising[i]) / (rise * intervals);
  }
  return inverse;
}

void MakeTableStep(StepChain& chain, CurveSense sense, const TableRef& table, size_t channel) {
  chain.Append<ICCStep1DTable>(
      channel, sense == CurveSense::AsStored ? table : InvertTable(chain.Context(), table->Values()));
}

}  // namespace

void MakeCurveStep(StepChain& chain, CurveSense sense, const ICCTagTRC& curve, size_t channel) {
  switch (curve.kind) {
    case ICCTagTRC::Kind::Identity: return;
    case ICCTagTRC::Kind::Gamma: return MakeGammaStep(chain, sense, curve.parameters.g, channel);
    case ICCTagTRC::Kind::Table: return MakeTableStep(chain, sense, curve.table, channel);
    // A kind without a case of its own is read as parametric, so a new kind needs a case here.
    default: return MakeParametricStep(chain, sense, curve, channel);
  }
}

void ICCStepClamp::Evaluate(ChannelValues& values) const {
  // Channels after the third keep their values, even outside 0..1.0.
  for (size_t i = 0; i < 3; ++i) values[i] = ClampToUnit(values[i]);
}

}  // namespace qv::color::color_detail
