// Axial and radial shadings: the colour along their parameter, and their painters.
#pragma once

#include <optional>
#include <span>

#include "color/color_converter.h"
#include "im/raster_painter.h"
#include "runtime/matrix.h"

namespace qv::im {

/// Gives the colour of a shading, in the shading's own colour space, for each value of its parameter.
class SmoothShadeFunction {
 public:
  virtual ~SmoothShadeFunction() = default;

  /// How many components Evaluate writes. Those that the colour space lacks are dropped; those that it misses
  /// are 0.
  virtual size_t OutputCount() const = 0;

  virtual void Evaluate(Fixed16_16* components, Fixed16_16 t) = 0;
};

/// What axial and radial shadings have in common. None of it is needed once the painter has been made.
struct SmoothShade {
  Matrix matrix;                               ///< From shading space to the device.
  color::FixedConverter* converter = nullptr;  ///< From the shading's colour space to the display's.
  SmoothShadeFunction* function = nullptr;     ///< Without one, the parameter is itself the first component.
  std::span<const Fixed16_16> background;      ///< Unless empty, the colour of what the shading leaves out.
  std::optional<FixedRect> bbox;               ///< Limits the shading and its background.

  // The parameter at the start and at the end, and whether the shading goes on beyond either.
  Fixed16_16 t0 = 0_fx;
  Fixed16_16 t1 = 1_fx;
  bool extend_start = false;
  bool extend_end = false;
};

struct AxialShadingParams {
  FixedPoint start;
  FixedPoint end;
};

/// A negative radius counts as 0.
struct RadialShadingParams {
  FixedPoint start_centre;
  Fixed16_16 start_radius;
  FixedPoint end_centre;
  Fixed16_16 end_radius;
};

// Colour sources for the pixels of `band`, which must be finite. They take 257 colours from the function, and
// pass on what it raises. A shading without a converter, with a matrix that 16.16 cannot invert, or with an
// axis of no length paints nothing.

RasterPainter& MakeAxialShadingPainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                       const SmoothShade& shade, const AxialShadingParams& axis);

RasterPainter& MakeRadialShadingPainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                        const SmoothShade& shade, const RadialShadingParams& circles);

}  // namespace qv::im
