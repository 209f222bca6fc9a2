#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/colorimetry.h"

// Writes ICC profiles as the ICC describes them, sharing nothing with the parser.

namespace qv::test {

using Tags = std::vector<std::pair<std::string, std::string>>;

/// `kind` is the class, the data space and the connection space, run together: "mntrRGB XYZ ".
std::string Profile(const std::string& kind, const Tags& tags);

std::string BigEndian(uint32_t value, int size);
std::string XYZTag(const Triple& xyz);
std::string GammaCurve(double gamma);
std::string SampledCurve(int count, const std::function<double(double)>& curve);
std::string ParametricCurve(int type, const std::vector<double>& parameters);

Tags MatrixTags(const Columns& colorants, const std::string& curve);

/// A lut8 or lut16 tag, by its entry size, from three channels to three. All functions work in 0..1.
std::string LutTag(int entry_size, const std::function<double(double)>& input_curve, int grid_points,
                   const std::function<Triple(const Triple&)>& table);

/// An mAB or mBA tag of three channels, with `curve` as its M curves and a table that changes nothing.
std::string FiveStageTag(const std::string& type, const std::string& curve, const Columns& matrix);

/// Lab as tables of either entry size encode it.
Triple EncodeLab(const Triple& lab, int entry_size);

inline std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace qv::test
