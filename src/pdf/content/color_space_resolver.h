#pragma once

#include "pdf/content/resources.h"

namespace qv::pdf::content {

/// What a display list needs of colour management, which lies above it: the data of an inline image cannot be
/// told from the operators after it without knowing how many components its pixels have.
class ColorSpaceResolver {
 public:
  /// `space` is the image's ColorSpace entry, which may use abbreviations. Raises `Malformed` for a space
  /// that no image can have.
  virtual size_t CountImageComponents(AppContext& ctx, const store::Object& space, const Resources& resources,
                                      int32_t bits_per_component) = 0;

 protected:
  ~ColorSpaceResolver() = default;
};

}  // namespace qv::pdf::content
