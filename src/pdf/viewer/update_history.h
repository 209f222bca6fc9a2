#pragma once

#include <cstdint>

#include "im/region.h"

namespace qv::pdf::viewer {

/// What the back buffer still lacks of one page, in that page's pixels.
///
/// A generation is the number of marks that a pass has drawn. The history knows, for each part of the visible
/// area, the generation that the back buffer shows there. So a pass that begins anew after a scroll copies
/// its half-drawn page only over pixels that are no further on.
class UpdateHistory {
 public:
  /// The generation of a page that has been drawn to its end.
  static constexpr int32_t kComplete = INT32_MAX;

  /// What became of the page's pixels when the view changed.
  struct Change {
    Fixed16_16 scale = 1_fx;   ///< They were stretched by this factor.
    bool full_redraw = false;  ///< They are to be drawn again in any case.
    bool lost = false;         ///< They are gone, since the page is not what it was.
  };

  explicit UpdateHistory(AppContext& ctx) : ctx_(ctx), entries_(ctx), nothing_(ctx) {}

  const IntRect& Visible() const { return visible_; }

  /// Whatever comes into view is owed from generation 0 on. Raises `OutOfMemory`, and is then unfit for use.
  void SetVisible(const IntRect& visible, const Change& change);

  /// Whether anything visible has not reached the generation.
  bool NeedsPaint(int32_t target) const;

  /// The rectangle that a pass must draw to bring everything to the generation.
  IntRect AreaFor(int32_t generation) const;

  /// Where a copy at this generation is no step back. Valid until the history changes.
  const Region& RegionToCopy(int32_t generation) const;

  /// Records that copy.
  void Advance(int32_t generation);

  /// Forgets that anything got further than this generation, at which a pass has failed.
  void Rewind(int32_t generation);

 private:
  struct Entry {
    int32_t generation;
    Region region;  ///< All that is at this generation or an earlier one.
  };

  /// The number of entries up to and including the generation.
  size_t CountUpTo(int32_t generation) const;

  AppContext& ctx_;
  Vector<Entry> entries_;  ///< In ascending order.
  Region nothing_;
  IntRect visible_;
  int32_t painted_generation_ = 0;  ///< The furthest that any pass has got at this scale.
};

}  // namespace qv::pdf::viewer
