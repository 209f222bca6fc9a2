#pragma once

#include "pdf/content/function.h"
#include "pdf/content/interval.h"

namespace qv::pdf::content {

/// An exponential function: C0 + x^N × (C1 − C0). The input is not clipped to the Domain.
class Type2Function final : public Function {
 public:
  Type2Function(AppContext& ctx, const store::Dictionary& dictionary);

  void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding binding) override;

 private:
  AppContext& ctx_;
  Fixed16_16 exponent_;
  Intervals range_;  ///< Empty when the outputs are not clipped.
  Intervals ends_;   ///< From C0 to C1.
};

}  // namespace qv::pdf::content
