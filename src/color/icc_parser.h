#pragma once

#include <cstdint>
#include <span>

#include "color/icc_color_space.h"
#include "data_io/data_store.h"

namespace qv::color {

/// Reads the header of an ICC profile and the tags that transforms are built from. Large tables are only
/// located; the space keeps the store until it has needed them all.
///
/// Raises Malformed, or Unsupported for more than four channels; errors of the store pass through. Whether
/// the version, the class and the tags make a usable whole shows only when a converter is made.
ICCColorSpaceRef ParseICCProfile(AppContext& ctx, const data_io::StoreRef& profile);

/// The same for bytes that outlive the space.
ICCColorSpaceRef ParseICCProfile(AppContext& ctx, std::span<const uint8_t> profile);

}  // namespace qv::color
