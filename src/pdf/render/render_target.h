#pragma once

#include "im/clip_region.h"
#include "im/device_color.h"
#include "im/transparency_group.h"
#include "pdf/render/display_events.h"
#include "pdf/render/font_and_color_caches.h"
#include "pdf/render/gstate.h"
#include "pdf/render/nested_work.h"

namespace qv::pdf::render {

/// Where one drawing goes, and what it draws with. All that it refers to is the creator's.
struct RenderTarget {
  /// The state that content with these resources starts in. May yield.
  GState InitialState(AppContext& ctx, const content::Resources& resources) const;

  /// Whether the group takes colour, and not only the shape of a glyph or of an uncoloured pattern.
  bool HasColor() const { return group.Destination().Layout().color != im::ColorMode::Absent; }

  /// The space that every colour is converted to. May yield.
  color::ICCColorSpace& OutputColorSpace() const { return *caches.color_spaces.GetDisplayColorSpace(); }

  im::TransparencyGroup& group;
  WideMatrix device_matrix;  ///< From the default space of the content to the group's pixels.
  FontAndColorCaches caches;
  DisplayEventListenerBase& listener;
  /// Goes up by one with every mark, drawn or culled. The count is the creator's, who reads it here when a
  /// mark is reported: the report itself carries only the pixels.
  int32_t& mark_count;
  Fixed16_16 greeking_size{};  ///< Text with fewer pixels to the em is drawn as bars.
  IntRect clip = kUnboundedRect;
  int32_t nesting = 0;           ///< How many contents deep within a page the drawing lies.
  NestedWork* nested = nullptr;  ///< That of the drawing that this one is part of.
  /// Where the content's own space has its origin in the one that `device_matrix` maps, for content too far
  /// for 16.16 that is brought near first (a far page, a far pattern's cell): on whole coordinates, which
  /// keep every fraction as it was.
  WidePoint content_origin;
  /// By how many bits the content's space is scaled down there, for content too large for 16.16: a point p of
  /// the content lies at (p - content_origin) >> content_shift.
  uint8_t content_shift = 0;
};

}  // namespace qv::pdf::render
