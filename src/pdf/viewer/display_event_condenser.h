#pragma once

#include <cstdint>

#include "pdf/render/display_events.h"

namespace qv::pdf::viewer {

/// Remembers, a bit for each kind, what the renderer has not drawn faithfully in a view.
class DisplayEventCondenser final : public render::DisplayEventListenerBase {
 public:
  void OnEvent(render::DisplayEvent event) override { mask_ |= 1u << EventBit(event); }

  uint32_t Mask() const { return mask_; }

  /// Bit 0 stands for every event that has none of its own.
  static int32_t EventBit(render::DisplayEvent event);

 private:
  uint32_t mask_ = 0;
};

}  // namespace qv::pdf::viewer
