// The ICC profiles that the program carries: the phone's panel, a desktop monitor, and DeviceCMYK's.
#pragma once

#include <cstdint>
#include <span>

namespace qv::color {

/// The ICC profile of the phone's panel: the display profile unless the host names another.
std::span<const uint8_t> BuiltInDisplayProfile();

/// The display profile for hosts on a monitor. DeviceRGB and DeviceGray reach it unchanged.
std::span<const uint8_t> DesktopDisplayProfile();

/// The output profile that gives DeviceCMYK its meaning.
std::span<const uint8_t> BuiltInCMYKProfile();

}  // namespace qv::color
