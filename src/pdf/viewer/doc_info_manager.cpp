/*
 * Keeps a geometry for each page that has been asked about, borrowed from a neighbour until the
 * page itself is read. A request only marks pages as available, and the updating calls read no
 * page before that. `UpdatePageInfo` and `GetPageInfo` share one reading step, but only the first
 * passes a change on to the listeners. The user's rotation is kept apart from the cached geometry,
 * so turning the pages reads nothing.
 */
#include "pdf/viewer/doc_info_manager.h"

#include "pdf/document/page_geometry.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"

namespace qv::pdf::viewer {
namespace {

/// Leaves room above the last page, so that stepping from one page to another never overflows.
constexpr int32_t kMostPages = 1 << 30;
constexpr int32_t kQuarterTurn = 90;

}  // namespace

PageGeometryListener::PageGeometryListener(DocInfoManager& pages) { pages.listeners_.PushFront(*this); }

DocInfoManager::DocInfoManager(AppContext& ctx, store::DocumentStore& store)
    : ctx_(ctx),
      store_(store),
      page_count_(std::min(document::GetPageCount(store), kMostPages)),
      available_(ctx),
      infos_(ctx) {
  Require(ctx, page_count_ > 0);
}

void DocInfoManager::RequestPages(PageRange pages) {
  available_.Insert(std::max(pages.first, 0), std::min(pages.end, page_count_));
}

// The saturating sum keeps the end from overflowing for the largest page number.
void DocInfoManager::RequestPage(int32_t page) { RequestPages({page, IntAddSat(page, 1)}); }

bool DocInfoManager::PageAvailable(int32_t page) {
  RequestPage(page);
  // A page that the document lacks was clipped from the request, so it fails here.
  if (!IsPageAvailable(page)) return false;
  UpdatePageInfo(page);
  return true;
}

void DocInfoManager::UpdatePageInfo(int32_t page) {
  // The reference holds the entry while reading yields.
  const SharedRef<PageInfo> info = FindOrCreatePageInfo(page);
  if (BuildPageInfo(*info)) TellListeners();
}

GeometryRecord DocInfoManager::GetPageInfo(int32_t page) {
  if (!IsPageAvailable(page)) return PeekPageInfo(page);
  const SharedRef<PageInfo> info = FindOrCreatePageInfo(page);
  BuildPageInfo(*info);
  return info->geometry;
}

SharedRef<PageInfo> DocInfoManager::FindOrCreatePageInfo(int32_t page) {
  return infos_.FindOrCreate(page, [&] { return New<PageInfo>(ctx_, page, PeekPageInfo(page)); });
}

bool DocInfoManager::BuildPageInfo(PageInfo& info) {
  if (!info.geometry.estimated) return false;
  const CacheEntry::BuildTimer timer(ctx_, info);
  document::PreparePage(store_, info.page);
  const document::PageGeometry read = document::GetPageGeometry(document::GetPage(store_, info.page));
  const GeometryRecord built = {
      .estimated = false, .matrix = read.matrix, .box = read.box, .origin = read.origin};
  // Stored only after every read has succeeded, so an error leaves the estimate in place. The
  // exchange yields the old geometry for the comparison.
  return !std::exchange(info.geometry, built).SameGeometry(built);
}

GeometryRecord DocInfoManager::PeekPageInfo(int32_t page) const {
  // An earlier page wins even if a later one is closer: with pages 2 and 9 known, page 8 borrows
  // from 2.
  const PageInfo* nearest = infos_.PeekAtOrBefore(page);
  if (!nearest) nearest = infos_.PeekAtOrAfter(page);
  if (!nearest) return {};
  GeometryRecord geometry = nearest->geometry;
  geometry.estimated |= nearest->page != page;
  return geometry;
}

void DocInfoManager::ForEachPageRange(PageRange pages,
                                      FunctionRef<void(const GeometryRecord&, PageRange)> visit) const {
  // The visitor may allocate and so purge the cache; nothing of it is kept from one run to the next.
  while (!pages.IsEmpty()) {
    const PageInfo* next_known = infos_.PeekAtOrAfter(pages.first);
    // A known page forms a run of its own. With pages 2 and 9 known, [0, 12) splits into [0, 2),
    // [2, 3), [3, 9), [9, 10) and [10, 12).
    const int32_t end = next_known ? std::clamp(next_known->page, pages.first + 1, pages.end) : pages.end;
    visit(PeekPageInfo(pages.first), {pages.first, end});
    pages.first = end;
  }
}

void DocInfoManager::RotateLeft() { Rotate(kQuarterTurn); }

void DocInfoManager::RotateRight() { Rotate(-kQuarterTurn); }

void DocInfoManager::Rotate(int32_t degrees) {
  rotation_ = MatrixConcat(rotation_, document::RotateToMatrix(ctx_, degrees));
  TellListeners();
}

void DocInfoManager::TellListeners() {
  for (PageGeometryListener& listener : listeners_) listener.GeometryChanged();
}

}  // namespace qv::pdf::viewer
