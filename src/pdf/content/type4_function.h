#pragma once

#include "pdf/content/function.h"
#include "pdf/content/type4_program.h"

namespace qv::pdf::content {

/// A calculator function: a small PostScript program. Domain and Range only count its inputs and outputs.
class Type4Function final : public Function {
 public:
  Type4Function(AppContext& ctx, const store::Dictionary& stream);

  void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding binding) override;

 private:
  TransientHeap heap_;
  Type4Program program_;
};

}  // namespace qv::pdf::content
