#include "color/row_kernel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "color/grid.h"
#include "color/lab_steps.h"
#include "runtime/vectorize.h"

namespace qv::color::color_detail {
namespace {

using Kind = ICCEngineStep::Kind;

constexpr size_t kByteValues = 256;

/// What the source's curves make of a byte, in each channel.
ChannelValues ShapeByte(const InputEncoding& input, StepSpan curves, size_t byte) {
  ChannelValues values;
  for (size_t i = 0; i < input.Count(); ++i) values[i] = input.Encode(i, static_cast<uint8_t>(byte));
  Evaluate(curves, values);
  return values;
}

/// For curves and then matrices: the light of a pixel is the sum of what its three bytes contribute.
class MatrixKernel final : public RowKernel {
 public:
  MatrixKernel(const InputEncoding& input, StepSpan curves, const LaneMatrix& to_xyz,
               const SharedRef<DisplayEncoder>& encoder)
      : encoder_(encoder) {
    LaneMatrix to_light = to_xyz;
    to_light.Then(encoder->Matrix());
    for (size_t byte = 0; byte < kByteValues; ++byte) {
      const ChannelValues shaped = ShapeByte(input, curves, byte);
      for (size_t i = 0; i < 3; ++i) light_[i][byte] = to_light.columns[i] * ToFloat(shaped[i]);
      light_[0][byte] += to_light.offset;
    }
  }

  void Convert(uint8_t* dst, const uint8_t* src, size_t pixel_count) const override {
    const DisplayEncoder& encoder = *encoder_;
    for (const uint8_t* end = src + 3 * pixel_count; src != end; src += 3, dst += 3) {
      encoder.Encode(dst, light_[0][src[0]] + light_[1][src[1]] + light_[2][src[2]]);
    }
  }

 private:
  SharedRef<DisplayEncoder> encoder_;
  Lanes light_[3][kByteValues];
};

/// For steps that pass through Lab: those between the source's curves and Lab are sampled on a grid. Lab is
/// where they are smooth; after it come the edges of the display's gamut, which interpolation would blur.
template <size_t kInputs, size_t kGridPoints>
class LabGridKernel final : public RowKernel {
 public:
  LabGridKernel(const InputEncoding& input, StepSpan curves, StepSpan to_lab, const LaneMatrix& to_xyz,
                const SharedRef<DisplayEncoder>& encoder)
      : encoder_(encoder), to_xyz_(to_xyz) {
    to_light_.Then(encoder->Matrix());
    for (size_t byte = 0; byte < kByteValues; ++byte) {
      const ChannelValues shaped = ShapeByte(input, curves, byte);
      for (size_t i = 0; i < kInputs; ++i) places_[i][byte] = PlaceOf(shaped[i], Stride(i));
    }
    for (size_t node = 0; node < kNodeCount; ++node) {
      ChannelValues values;
      for (size_t i = 0; i < kInputs; ++i)
        values[i] = GridPosition(node / Stride(i) % kGridPoints, kGridPoints);
      Evaluate(to_lab, values);
      nodes_[node] = ToLanes(LightnessesOfXYZ(FirstThree(values)));
    }
  }

  void Convert(uint8_t* dst, const uint8_t* src, size_t pixel_count) const override {
    ConvertRow(dst, src, pixel_count);
  }

 private:
  [[gnu::flatten]] QV_VECTORIZED void ConvertRow(uint8_t* dst, const uint8_t* src, size_t pixel_count) const {
    const DisplayEncoder& encoder = *encoder_;
    for (const uint8_t* const end = src + kInputs * pixel_count; src != end;) {
      // Black-point compensation takes the darkest colours below 0.
      const Lanes xyz = AtLeastZero(to_xyz_.Apply(Luminances(Interpolate(src))));
      encoder.Encode(dst, to_light_.Apply(xyz));

      // Paper and flat tints are the same from pixel to pixel.
      for (src += kInputs, dst += 3; src != end && std::memcmp(src, src - kInputs, kInputs) == 0;
           src += kInputs, dst += 3) {
        std::memcpy(dst, dst - 3, 3);
      }
    }
  }

  static constexpr size_t Power(size_t exponent) {
    return exponent == 0 ? 1 : kGridPoints * Power(exponent - 1);
  }
  static constexpr size_t Stride(size_t input) { return Power(kInputs - 1 - input); }
  static constexpr size_t kNodeCount = Power(kInputs);

  /// Where a byte lies along one input.
  struct Place {
    uint32_t cell;  ///< The node at which its cell starts.
    float fraction;
  };

  static Place PlaceOf(Fixed16_16 value, size_t stride) {
    const GridCell cell(im::ClampToUnit(value), kGridPoints);
    return {static_cast<uint32_t>(cell.index * stride), ToFloat(cell.fraction)};
  }

  Lanes Interpolate(const uint8_t* pixel) const {
    const Lanes* corner = nodes_;
    std::array<float, kInputs> fractions;
    for (size_t i = 0; i < kInputs; ++i) {
      corner += places_[i][pixel[i]].cell;
      fractions[i] = places_[i][pixel[i]].fraction;
    }
    return InterpolateFrom<0>(corner, fractions);
  }

  template <size_t kInput>
  static Lanes InterpolateFrom(const Lanes* corner, const std::array<float, kInputs>& fractions) {
    if constexpr (kInput == kInputs) {
      return *corner;
    } else {
      const Lanes low = InterpolateFrom<kInput + 1>(corner, fractions);
      return low +
             (InterpolateFrom<kInput + 1>(corner + Stride(kInput), fractions) - low) * fractions[kInput];
    }
  }

  /// LuminanceFromLightness, in each lane and for light that is not negative.
  static Lanes Luminances(Lanes lightness) {
    const Lanes root = (lightness + 16.0f) * (1.0f / 116);
    const Lanes toe = AtLeastZero(lightness) * ToFloat(kToeLuminancePerLightness);
    return lightness > ToFloat(kToeLightness) ? root * root * root : toe;
  }

  SharedRef<DisplayEncoder> encoder_;
  LaneMatrix to_xyz_;
  LaneMatrix to_light_;
  Place places_[kInputs][kByteValues];
  Lanes nodes_[kNodeCount];
};

}  // namespace

SharedRef<RowKernel> MakeRowKernel(AppContext& ctx, const InputEncoding& input, StepSpan steps,
                                   const SharedRef<DisplayEncoder>& encoder) {
  const StepSpan curves = steps.first(CountLeading(steps, Kind::PerChannel));
  StepSpan middle = steps.subspan(curves.size());
  while (!middle.empty() && middle.back()->GetKind() == Kind::Matrix)
    middle = middle.first(middle.size() - 1);
  const bool through_lab = !middle.empty() && middle.back()->GetKind() == Kind::LabToXYZ;

  LaneMatrix to_xyz;
  if (through_lab)
    to_xyz.Then(ColorMatrix::Diagonal(static_cast<const ICCStepLabToXYZ&>(*middle.back()).White()));
  for (const StepRef& step : steps.subspan(curves.size() + middle.size())) {
    to_xyz.Then(ICCStepMatrix3by4::MatrixOf(step));
  }

  if (middle.empty() && input.Count() == 3) return New<MatrixKernel>(ctx, input, curves, to_xyz, encoder);
  if (!through_lab) return nullptr;
  const StepSpan to_lab = middle.first(middle.size() - 1);
  // Either grid takes about 100 KB and a few million instructions.
  if (input.Count() == 3) return New<LabGridKernel<3, 17>>(ctx, input, curves, to_lab, to_xyz, encoder);
  return New<LabGridKernel<4, 9>>(ctx, input, curves, to_lab, to_xyz, encoder);
}

}  // namespace qv::color::color_detail
