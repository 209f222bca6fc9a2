/*
 * Picks the class for a function dictionary by its FunctionType number, bounds how deep stitching
 * functions may nest, and supplies a function that returns its inputs unchanged.
 */
#include "pdf/content/function.h"

#include <algorithm>

#include "pdf/content/type0_function.h"
#include "pdf/content/type2_function.h"
#include "pdf/content/type3_function.h"
#include "pdf/content/type4_function.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {
namespace {

constexpr int kMaxLevels = 10;

enum class FunctionType : int32_t { Sampled = 0, Exponential = 2, Stitching = 3, Calculator = 4 };

class IdentityFunction final : public Function {
 public:
  explicit IdentityFunction(size_t component_count) : Function(component_count, component_count) {}

  // The copy relies on both spans having the same length, so the constructor gives one count for
  // inputs and outputs.
  void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding) override {
    std::ranges::copy(inputs, outputs.begin());
  }
};

}  // namespace

FunctionHandle MakeFunction(AppContext& ctx, const store::Dictionary& dictionary, int depth) {
  // Depths 0 to 9 pass and 10 raises, which also stops a stitching function that contains itself.
  Require(ctx, depth < kMaxLevels);
  // Stitching functions that share their parts make a small file describe a vast tree.
  YieldIfAllowed(ctx);
  // A number that is no enumerator matches no case and ends at the Malformed below.
  switch (static_cast<FunctionType>(dictionary.GetInteger("FunctionType"))) {
    case FunctionType::Sampled: return New<Type0Function>(ctx, dictionary);
    case FunctionType::Exponential: return New<Type2Function>(ctx, dictionary);
    case FunctionType::Stitching: return New<Type3Function>(ctx, dictionary, depth);
    case FunctionType::Calculator: return New<Type4Function>(ctx, dictionary);
  }
  ThrowError(ctx, RuntimeCode::Malformed);
}

FunctionHandle MakeIdentityFunction(AppContext& ctx, size_t component_count) {
  return New<IdentityFunction>(ctx, component_count);
}

}  // namespace qv::pdf::content
