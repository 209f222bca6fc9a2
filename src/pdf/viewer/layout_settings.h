#pragma once

#include <cstdint>

#include "pdf/viewer/big_rect.h"

// What a view is asked to show. `PageLayout` works out the rest.

namespace qv::pdf::viewer {

enum class LayoutMode {
  SinglePage,
  TwoUp,           ///< Pairs, with the even indices on the left.
  TwoUpWithCover,  ///< Pairs, with the first page alone on the right.
  Continuous,
  Reflow,  ///< One page in a long column as wide as the view.
};

constexpr bool IsTwoUp(LayoutMode mode) {
  return mode == LayoutMode::TwoUp || mode == LayoutMode::TwoUpWithCover;
}

enum class ZoomMode { Explicit, FitWidth, FitHeight, FitPage };

/// In pixels for each point: about 8 % and 1000 %.
inline constexpr Fixed16_16 kMinZoom = 0.08_fx;
inline constexpr Fixed16_16 kMaxZoom = 10_fx;

struct ViewSize {
  constexpr bool operator==(const ViewSize&) const = default;

  int32_t width = 0;
  int32_t height = 0;
};

struct ScrollBar {
  enum class Policy {
    Always,
    AsNeeded,
    Outside,  ///< As needed, and a zoom to a rectangle leaves no room for it.
  };

  Policy policy = Policy::Outside;
  int32_t thickness = 0;
};

struct ScrollBars {
  ScrollBar horizontal;
  ScrollBar vertical;
};

/// Where the view is to stand. A request stays in force, so one that names a page keeps to that page while
/// the estimates of the others are corrected.
struct ViewPositionRequest {
  enum class Kind {
    Absolute,       ///< `offset` is the view's origin.
    PageRelative,   ///< `offset` leads from the page's origin to the view's.
    CenterAnchor,   ///< `anchor` lies in the middle of the view, which is then moved by `offset`.
    TopLeftAnchor,  ///< `anchor` lies in the top left corner of the view.
  };

  Kind kind = Kind::Absolute;
  BigPoint offset;
  int32_t page = 0;
  FixedRect anchor;  ///< In the page's own space.
};

struct LayoutSettings {
  ViewSize view_size;
  ScrollBars scroll_bars;
  LayoutMode mode = LayoutMode::SinglePage;
  int32_t first_page = 0;  ///< That of the first cell; -1 when the cover stands alone.
  ZoomMode zoom_mode = ZoomMode::FitPage;
  Fixed16_16 zoom = 1_fx;  ///< The layout sets it unless the mode is `Explicit`.
  ViewPositionRequest position;
};

}  // namespace qv::pdf::viewer
