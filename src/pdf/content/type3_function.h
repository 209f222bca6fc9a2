#pragma once

#include "pdf/content/function.h"
#include "pdf/content/interval.h"
#include "runtime/vector.h"

namespace qv::pdf::content {

/// A stitching function: one function for each stretch of the Domain. Its own Range is not applied.
class Type3Function final : public Function {
 public:
  /// `depth` counts the stitching functions around this one.
  Type3Function(AppContext& ctx, const store::Dictionary& dictionary, int depth);

  void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding binding) override;

 private:
  struct Piece {
    FunctionHandle function;
    Interval subdomain;
    Interval encode;
  };

  /// A bound belongs to the piece above it.
  const Piece& SelectSubdomain(Fixed16_16 x) const;

  Interval domain_;
  Vector<Piece> pieces_;
};

}  // namespace qv::pdf::content
