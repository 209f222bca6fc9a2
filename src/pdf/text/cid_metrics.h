#pragma once

#include "pdf/store/object.h"
#include "pdf/text/cid_range_table.h"

namespace qv::pdf::text {

/// The advances of a CID-keyed font by CID, in text space.
class CIDMetrics {
 public:
  struct Vertical {
    bool operator==(const Vertical&) const = default;

    Fixed16_16 w1y;
    FixedPoint origin;
  };

  /// Reads DW, W, DW2 and W2. May yield; raises `Malformed`.
  explicit CIDMetrics(const store::Dictionary& descendant);

  Fixed16_16 Width(uint32_t cid) const {
    const Fixed16_16* width = widths_.Find(cid);
    return width ? *width : default_width_;
  }

  Vertical VerticalMetrics(uint32_t cid) const {
    const Vertical* metrics = verticals_.Find(cid);
    return metrics ? *metrics : Vertical{default_w1y_, {Width(cid) / 2, default_vy_}};
  }

  /// The bytes held on the heap.
  size_t MemorySize() const { return widths_.MemorySize() + verticals_.MemorySize(); }

 private:
  Fixed16_16 default_width_;
  Fixed16_16 default_w1y_ = -1_fx;
  Fixed16_16 default_vy_ = 0.88_fx;
  CIDRangeTable<Fixed16_16> widths_;
  CIDRangeTable<Vertical> verticals_;
};

}  // namespace qv::pdf::text
