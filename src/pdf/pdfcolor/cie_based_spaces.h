// PDF's CIE-based colour spaces, CalGray, CalRGB, Lab and ICCBased, made into ICC spaces.
#pragma once

#include <cstdint>

#include "color/icc_color_space.h"
#include "pdf/store/object.h"

namespace qv::pdf::pdfcolor {

enum class CalFamily : uint8_t { CalGray, CalRGB, Lab };

/// Builds a space from its dictionary. For an image of 16 bits per component, Lab's ranges of a* and b* are
/// halved. Raises Malformed.
color::ICCColorSpaceRef BuildCalColorSpace(const store::Dictionary& dictionary, CalFamily family,
                                           bool sixteen_bit);

/// Parses the profile of an ICCBased stream. Raises what the filters and the parser raise, and Malformed when
/// N or Range disagrees with the profile.
color::ICCColorSpaceRef BuildICCBasedColorSpace(const store::Dictionary& stream);

}  // namespace qv::pdf::pdfcolor
