// The pages whose cells meet a view, and what of the back buffer a move of the view keeps.
#pragma once

#include <optional>

#include "im/region.h"
#include "pdf/viewer/page_layout.h"
#include "runtime/optional.h"

namespace qv::pdf::viewer {

class VisiblePage;
using VisiblePageHandle = SharedRef<VisiblePage>;

/// What can be kept of the back buffer when the view has moved.
struct ScrollReuse {
  std::optional<BigPoint> offset;  ///< How far the kept pages have moved; absent when none is kept.
  Region exposed;                  ///< The view without them.
};

/// The pages whose cells meet a view, in ascending order and without gaps.
class VisiblePageList {
 public:
  explicit VisiblePageList(AppContext& ctx) : pages_(ctx) {}

  void Append(const VisiblePageHandle& page) { pages_.PushBack(page); }

  /// Null when the page is not in the list.
  VisiblePageHandle Find(int32_t index) const;

  /// Absent unless all pages that stay in view under the new layout have merely moved, and all alike.
  Optional<ScrollReuse> CheckReuse(AppContext& ctx, const PageLayout& layout) const;

  /// Detaches the pages that the list's successor does not hold.
  void AbandonMissing(const VisiblePageList& successor) const;
  void AbandonAll() const;

  size_t CountPagesToRender() const;

  /// The first page that needs rendering, or null.
  VisiblePageHandle TakeNextToRender() const;

  bool empty() const { return pages_.empty(); }
  auto begin() const { return pages_.begin(); }
  auto end() const { return pages_.end(); }

 private:
  Vector<VisiblePageHandle> pages_;
};

}  // namespace qv::pdf::viewer
