// A transform between two ICC spaces: the source's half, a middle that reconciles them, the target's half.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "color/icc_color_space.h"
#include "color/input_encoding.h"
#include "color/row_kernel.h"
#include "color/step_chain.h"
#include "runtime/optional.h"

namespace qv::color::color_detail {

/// The steps from the connection space into a profile's device values, shared by the transforms that end
/// there.
class DestinationHalf final : public RefCounted {
 public:
  DestinationHalf(AppContext& ctx, const ICCColorSpace& profile, RenderingIntent intent);

  StepSpan Steps() const { return chain_.Steps(); }

  /// The steps prepared for rows, on first use. Null when they do not lend themselves to that.
  const SharedRef<DisplayEncoder>& Encoder();

 private:
  StepChain chain_;
  Optional<SharedRef<DisplayEncoder>> encoder_;
};

enum class BlackPoints : uint8_t { Ignore, Compensate };

/// The transform from one ICC space to another: the source's half, a middle stage that reconciles the two
/// connection spaces, whites and blacks, and the destination's half. It keeps neither space alive.
class ICCColorConverterImpl final : public RefCounted {
 public:
  /// Raises Malformed for a profile that is unusable in its direction. May yield.
  ICCColorConverterImpl(AppContext& ctx, ICCColorSpace& source, ICCColorSpace& target, RenderingIntent intent,
                        BlackPoints black_points);

  SpaceSignature SourceSpace() const { return source_space_; }
  size_t SourceCount() const { return input_.Count(); }
  size_t TargetCount() const { return target_count_; }
  bool IsIdentity() const { return !half_ && chain_.Steps().empty(); }

  /// Transforms values that are in the engine's encoding.
  void Evaluate(ChannelValues& values) const {
    color_detail::Evaluate(chain_.Steps(), values);
    if (half_) color_detail::Evaluate(half_->Steps(), values);
  }

  ChannelValues Transform(const uint8_t* color) const {
    ChannelValues values = input_.Encode(color);
    Evaluate(values);
    return values;
  }

  /// A page goes back and forth between a few colours, so the latest are remembered.
  ChannelValues Transform(const Fixed16_16* color);

  /// The whole transform prepared for rows, on first use. Null when it does not lend itself to that.
  const RowKernel* Kernel();

 private:
  struct Remembered {
    ChannelValues source;
    ChannelValues result;
  };

  static constexpr int kRememberedBits = 4;

  SpaceSignature source_space_;
  InputEncoding input_;
  size_t target_count_;
  StepChain chain_;                  ///< Up to the destination's connection space.
  SharedRef<DestinationHalf> half_;  ///< Null when the connection space is bypassed.
  Optional<SharedRef<RowKernel>> kernel_;
  std::array<std::optional<Remembered>, 1 << kRememberedBits> remembered_;
};

using TransformRef = SharedRef<ICCColorConverterImpl>;

}  // namespace qv::color::color_detail
