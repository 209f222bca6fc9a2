#pragma once

#include <cstdint>

namespace qv::pdf::viewer {

/// Remembers, a bit for each kind, what the renderer has not drawn faithfully in a view.
class DisplayEventCondenser {
 public:
  void OnEvent(int32_t category, int32_t type, int32_t kind) {
    mask_ |= 1u << EventBit(category, type, kind);
  }

  uint32_t Mask() const { return mask_; }

  /// Bit 0 stands for every event that has none of its own.
  static int32_t EventBit(int32_t category, int32_t type, int32_t kind);

 private:
  uint32_t mask_ = 0;
};

}  // namespace qv::pdf::viewer
