#pragma once

#include <cstdint>

namespace qv::pdf::render {

/// What a drawing has spent on the forms, glyph procedures and pattern cells that it plays within itself.
/// Every consumer of the drawing counts into one of these, so that content nested in any way adds up.
struct NestedWork {
  int64_t work = 0;     ///< See `GStateConsumer::kMostWork`.
  int64_t decoded = 0;  ///< The bytes of their content that have been decoded.
};

}  // namespace qv::pdf::render
