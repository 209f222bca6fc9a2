/*
 * Decides which header values the engine accepts: the channel count of a data space, and whether
 * version, class and connection space suit a transform.
 */
#include "color/icc_header.h"

#include "runtime/errors.h"

namespace qv::color {
namespace {

constexpr uint32_t kOldestMajorVersion = 2;
constexpr uint32_t kNewestMajorVersion = 4;

}  // namespace

// The switch has no default, so a signature outside the enumeration, which a header may well hold,
// drops through to Malformed at the end.
size_t ChannelCount(AppContext& ctx, SpaceSignature space) {
  switch (space) {
    case SpaceSignature::Gray: return 1;
    case SpaceSignature::TwoColor: return 2;
    case SpaceSignature::RGB:
    case SpaceSignature::Lab:
    case SpaceSignature::XYZ:
    case SpaceSignature::YCbCr:
    case SpaceSignature::ThreeColor: return 3;
    case SpaceSignature::CMYK:
    case SpaceSignature::FourColor: return 4;
    case SpaceSignature::FiveColor:
    case SpaceSignature::SixColor:
    case SpaceSignature::SevenColor:
    case SpaceSignature::EightColor: ThrowError(ctx, RuntimeCode::Unsupported);
  }
  ThrowError(ctx, RuntimeCode::Malformed);
}

bool ICCHeader::IsUsable() const {
  // The major version is the top byte: 0x04200000 gives 4, and minor revisions do not matter.
  const uint32_t major_version = version >> 24;
  return major_version >= kOldestMajorVersion && major_version <= kNewestMajorVersion &&
         (device_class == DeviceClass::Input || device_class == DeviceClass::Display ||
          device_class == DeviceClass::Output || device_class == DeviceClass::ColorSpace) &&
         (pcs == SpaceSignature::XYZ || pcs == SpaceSignature::Lab);
}

}  // namespace qv::color
