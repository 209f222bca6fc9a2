#pragma once

#include <cstddef>
#include <cstdint>

#include "color/display_encoder.h"
#include "color/input_encoding.h"
#include "color/step_chain.h"

namespace qv::color::color_detail {

/// A transform to a display, folded into tables so that a pixel costs tens of instructions instead of
/// hundreds. It differs from the steps by their rounding and by interpolation, seldom by more than a level.
class RowKernel : public RefCounted {
 public:
  virtual void Convert(uint8_t* dst, const uint8_t* src, size_t pixel_count) const = 0;
};

/// Folds the steps up to the display's connection space, for a source of three or four components. Null
/// unless they are curves and then matrices, or pass through Lab.
SharedRef<RowKernel> MakeRowKernel(AppContext& ctx, const InputEncoding& input, StepSpan steps,
                                   const SharedRef<DisplayEncoder>& encoder);

}  // namespace qv::color::color_detail
