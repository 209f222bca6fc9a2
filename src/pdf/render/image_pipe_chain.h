#pragma once

#include "im/image_placement.h"
#include "pdf/render/image_attributes.h"
#include "pdf/render/image_pipe.h"

namespace qv::pdf::render {

/// Chains the pipes that crop, unpack, decode, convert and reduce the packed rows of `source`, and returns
/// the last. It delivers `placement.ReducedSamples()`, which must not be empty: a byte for each pixel if the
/// image is coverage, and otherwise three. The pipes last as long as the current frame of the fiber's arena.
ImagePipe& BuildImagePipeChain(AppContext& ctx, ImagePipe& source, const ImageAttributes& image,
                               const im::ImagePlacement& placement, const ColorScope& scope);

}  // namespace qv::pdf::render
