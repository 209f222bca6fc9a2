/*
 * Converts tints of named inks to a target space by one of two routes, chosen by whether the space
 * holds a tint transform. With one, the tints are evaluated into components of the alternate
 * space, whose own converter takes them to the target. Without one, a single tint is spread over
 * the target's components directly.
 */
#include "pdf/pdfcolor/device_n_color_space.h"

#include <algorithm>

#include "pdf/content/function_evaluator.h"
#include "pdf/pdfcolor/derived_color_space.h"

namespace qv::pdf::pdfcolor {
namespace {

class DeviceNColorConverter final : public color::FixedConverter {
 public:
  DeviceNColorConverter(AppContext& ctx, size_t colorant_count, const content::FunctionHandle& tint_transform,
                        color::FixedConverter& alternate)
      : ColorConverter(colorant_count, alternate.TargetCount()),
        evaluator_(ctx, tint_transform),
        alternate_(alternate),
        components_(ctx.Arena().NewArray<Fixed16_16>(alternate.SourceCount())) {}

  void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
    // The scratch buffer is sized for the alternate's converter and overwritten by each call. The
    // evaluator writes all its outputs there, which is why the maker insists that their number
    // match the alternate.
    evaluator_.Evaluate(components_.data(), sizeof(Fixed16_16), src, sizeof(Fixed16_16));
    alternate_.ConvertColor(dst, components_.data());
  }

 private:
  content::FunctionEvaluator evaluator_;
  color::FixedConverter& alternate_;
  std::span<Fixed16_16> components_;
};

class SeparationAllColorConverter final : public color::FixedConverter {
 public:
  explicit SeparationAllColorConverter(const color::ColorSpace& target)
      : ColorConverter(1, target.ComponentCount()), subtractive_(target.IsSubtractive()) {}

  void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
    const Fixed16_16 tint = im::ClampToUnit(*src);
    // A tint of 0.25 gives 0.25 in each ink of a subtractive target but 0.75 in each light of any
    // other; 1.0 gives full ink or no light.
    std::fill_n(dst, TargetCount(), subtractive_ ? tint : 1_fx - tint);
  }

 private:
  bool subtractive_;
};

class DeviceNColorSpace final : public DerivedColorSpace {
 public:
  DeviceNColorSpace(AppContext& ctx, size_t colorant_count, const color::ColorSpaceRef& alternate,
                    const content::FunctionHandle& tint_transform)
      : DerivedColorSpace(ctx, colorant_count, alternate), tint_transform_(tint_transform) {}

  bool IsDeviceN() const override { return true; }

  color::FixedConverter& MakeFixedConverter(color::ICCColorSpace& target, RenderingIntent intent) override {
    TransientHeap& heap = Context().Arena();
    // The alternate takes no part in this conversion, though it still answers IsSubtractive for
    // the space.
    if (!tint_transform_) return *heap.New<SeparationAllColorConverter>(target);
    return *heap.New<DeviceNColorConverter>(Context(), ComponentCount(), tint_transform_,
                                            Base().MakeFixedConverter(target, intent));
  }

 private:
  content::FunctionHandle tint_transform_;  ///< Null for the colorant All.
};

}  // namespace

color::ColorSpaceRef MakeDeviceNColorSpace(AppContext& ctx, size_t colorant_count,
                                           const color::ColorSpaceRef& alternate,
                                           const content::FunctionHandle& tint_transform) {
  // Fewer inputs than inks are accepted, say 2 for 3 inks, but more would read past the caller's
  // tints. The transform is dereferenced here, so it must not be null.
  Require(ctx, colorant_count != 0 && tint_transform->InputCount() <= colorant_count &&
                   tint_transform->OutputCount() == alternate->ComponentCount());
  return New<DeviceNColorSpace>(ctx, colorant_count, alternate, tint_transform);
}

color::ColorSpaceRef MakeSeparationAllColorSpace(AppContext& ctx, const color::ColorSpaceRef& alternate) {
  return New<DeviceNColorSpace>(ctx, size_t{1}, alternate, nullptr);
}

}  // namespace qv::pdf::pdfcolor
