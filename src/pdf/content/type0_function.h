#pragma once

#include "pdf/content/function.h"
#include "pdf/content/interval.h"

namespace qv::pdf::content {

/// A sampled function: a grid of samples, interpolated linearly along each input.
class Type0Function final : public Function {
 public:
  Type0Function(AppContext& ctx, const store::Dictionary& stream);

  void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding binding) override;

 private:
  /// The grid along one input.
  struct Axis {
    Fixed16_16 EncodeInput(Fixed16_16 x) const;

    Interval domain;
    Interval encode;
    int32_t last_index;
    size_t stride;  ///< In samples.
  };

  /// How the samples of one output become values.
  struct Output {
    Interval range;
    Interval decode;
    Interval byte_decode;  ///< Without a Decode array, a Range that bytes cannot hold is taken as 0..1.
  };

  /// An input that falls between two grid lines.
  struct Straddle {
    size_t stride;
    Fixed16_16 fraction;
  };

  void ReadOutputs(AppContext& ctx, const store::Dictionary& stream);
  /// Returns the number of samples.
  uint32_t ReadAxes(AppContext& ctx, const store::Dictionary& stream);
  void ReadSamples(AppContext& ctx, const store::Dictionary& stream, uint32_t count);
  Fixed16_16 Interpolate(size_t corner, std::span<const Straddle> straddles) const;

  AppContext& ctx_;
  MemoryBuffer<Axis> axes_;
  MemoryBuffer<Output> outputs_;
  MemoryBuffer<Fixed16_16> samples_;  ///< Fractions. The output varies fastest, then the first input.
  MemoryBuffer<Straddle> straddles_;  ///< Room for one evaluation, which yields only at its end.
};

}  // namespace qv::pdf::content
