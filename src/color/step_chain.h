// The steps of a colour transform, each a small operation, and the chain that holds them in order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "color/color_matrix.h"
#include "color/icc_header.h"
#include "runtime/app_context.h"
#include "runtime/vector.h"

namespace qv::color::color_detail {

/// A colour on its way through a transform. Device values and encoded Lab are in 0..1.0; in XYZ, white has Y
/// = 1.0.
using ChannelValues = std::array<Fixed16_16, kMaxICCChannels>;

inline Tristimulus FirstThree(const ChannelValues& values) { return {values[0], values[1], values[2]}; }

/// One small operation of a transform. A step never changes, and is shared between transforms and fibers.
class ICCEngineStep : public RefCounted {
 public:
  /// What those who rearrange a chain need to know of a step.
  enum class Kind : uint8_t {
    PerChannel,  ///< Each channel's result depends on that channel alone.
    Matrix,      ///< An ICCStepMatrix3by4.
    LabToXYZ,    ///< An ICCStepLabToXYZ.
    Other,
  };

  Kind GetKind() const { return kind_; }

  /// Whether the step can be left out. One that says so is never evaluated.
  virtual bool IsIdentity() const { return false; }

  /// Rewrites the channels that the step concerns. It neither fails nor yields, whatever the values.
  virtual void Evaluate(ChannelValues& values) const = 0;

 protected:
  explicit ICCEngineStep(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

using StepRef = SharedRef<ICCEngineStep>;
using StepSpan = std::span<const StepRef>;

inline void Evaluate(StepSpan steps, ChannelValues& values) {
  for (const StepRef& step : steps) step->Evaluate(values);
}

/// How many of the first steps are of a kind.
inline size_t CountLeading(StepSpan steps, ICCEngineStep::Kind kind) {
  size_t count = 0;
  while (count < steps.size() && steps[count]->GetKind() == kind) ++count;
  return count;
}

/// The steps of a transform in order. It optimises as it grows: identities are dropped, and a matrix is
/// merged into a matrix before it.
class StepChain {
 public:
  explicit StepChain(AppContext& ctx) : ctx_(ctx), steps_(ctx) {}

  AppContext& Context() const { return ctx_; }
  StepSpan Steps() const { return steps_.Span(); }

  template <typename Step, typename... Args>
  void Append(Args&&... args) {
    AppendStep(New<Step>(ctx_, std::forward<Args>(args)...));
  }

  void AppendMatrix(const ColorMatrix& matrix);

 private:
  void AppendStep(const StepRef& step);

  AppContext& ctx_;
  Vector<StepRef> steps_;
};

/// Applies a matrix to the first three channels, and raises negative results to 0.
class ICCStepMatrix3by4 final : public ICCEngineStep {
 public:
  explicit ICCStepMatrix3by4(const ColorMatrix& matrix) : ICCEngineStep(Kind::Matrix), matrix_(matrix) {}

  /// The matrix of a step of the kind Matrix.
  static const ColorMatrix& MatrixOf(const StepRef& step) {
    return static_cast<const ICCStepMatrix3by4&>(*step).matrix_;
  }

  bool IsIdentity() const override { return matrix_ == ColorMatrix::Identity(); }
  void Evaluate(ChannelValues& values) const override;

 private:
  ColorMatrix matrix_;
};

}  // namespace qv::color::color_detail
