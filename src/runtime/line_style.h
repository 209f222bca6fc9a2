#pragma once

#include <cstdint>

namespace qv {

/// How a stroke ends and turns, numbered as PDF numbers them.
enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

}  // namespace qv
