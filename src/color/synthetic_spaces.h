#pragma once

#include "color/icc_color_space.h"
#include "color/lab.h"

// ICC spaces made from a few numbers instead of a profile.

namespace qv::color {

inline constexpr Tristimulus kD50White = RawTristimulus(63189, 65536, 54061);

/// Gray rises from the X of `black` to `white` by the gamma. Malformed for a black outside 0..1.0, and for a
/// gamma of 0 with a black above 0.
ICCColorSpaceRef MakeCalGrayColorSpace(AppContext& ctx, const Tristimulus& white, const Tristimulus& black,
                                       Fixed16_16 gamma);

struct CalRGBParameters {
  Tristimulus white;
  Tristimulus black;
  std::array<Tristimulus, 3> colorants;  ///< The XYZ of red, green and blue.
  Tristimulus gammas;
  bool adapt_to_d50;
};

/// Malformed as for gray, and when adaptation meets an impossible white or colorants that lie in one plane.
ICCColorSpaceRef MakeCalRGBColorSpace(AppContext& ctx, CalRGBParameters parameters);

/// Colours reach the connection space unchanged, except that a* and b* are limited to their ranges.
ICCColorSpaceRef MakeLabColorSpace(AppContext& ctx, const Tristimulus& white, const LabRanges& ranges);

/// A new Lab space with the D50 white and the widest ranges.
ICCColorSpaceRef GetDefaultLabColorSpace(AppContext& ctx);

}  // namespace qv::color
