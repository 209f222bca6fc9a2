#pragma once

#include "pdf/store/document_store.h"
#include "pdf/viewer/big_rect.h"

namespace qv::pdf::viewer {

/// A link annotation of a page.
struct LinkRecord {
  int32_t page;
  int32_t index;  ///< Among all the page's annotations.
  store::Dictionary annotation;
  FixedRect rect;  ///< In the page's space less its origin (`document::PageGeometry`).
  bool pressed = false;
};

/// Calls `visit` for the page's links, in the order of its annotations, for as long as it returns true. May
/// yield. Raises `Malformed` on reaching an annotation that makes no sense.
void ForEachLink(store::DocumentStore& store, int32_t page, FunctionRef<bool(const LinkRecord&)> visit);

/// What the reading order knows of a link.
struct LinkPosition {
  int32_t page;
  int32_t index;
  BigRect rect;  ///< In layout space.
};

/// The order in which the focus visits links: by page, and then downwards.
struct LinkOrder {
  bool Before(const LinkPosition& a, const LinkPosition& b) const;

  /// Whether links on one line go from left to right. Otherwise those that share columns with `current` come
  /// first.
  bool left_to_right;
  std::optional<LinkPosition> current;
};

}  // namespace qv::pdf::viewer
