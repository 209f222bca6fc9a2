#include "pdf/viewer/display_event_condenser.h"

#include <iterator>

namespace qv::pdf::viewer {
namespace {

/// By type and kind.
constexpr int8_t kEventBits[][4] = {
    {0, 0, 0, 0},      // No type.
    {7, 9, 10, 8},     // Images.
    {0, 1, 2, 0},      // Fonts.
    {3, 4, 5, 6},      // Shadings.
    {11, 12, 13, 14},  // Transparency.
};

}  // namespace

int32_t DisplayEventCondenser::EventBit(render::DisplayEvent event) {
  const auto [category, type, kind] = event;
  const bool listed = category == 0 && type >= 0 && type < std::ssize(kEventBits) && kind >= 0 &&
                      kind < std::ssize(kEventBits[0]);
  return listed ? kEventBits[type][kind] : 0;
}

}  // namespace qv::pdf::viewer
