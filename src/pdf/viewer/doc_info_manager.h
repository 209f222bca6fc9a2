// The geometry of a document's pages, estimated until each is read, for all its views.
#pragma once

#include <cstdint>

#include "pdf/store/byte_range_set.h"
#include "pdf/store/document_store.h"
#include "runtime/cache_set.h"
#include "runtime/matrix.h"

namespace qv::pdf::viewer {

/// The pages [first, end).
struct PageRange {
  constexpr bool IsEmpty() const { return first >= end; }
  constexpr bool Contains(int32_t page) const { return page >= first && page < end; }

  int32_t first = 0;
  int32_t end = 0;
};

/// The size and orientation of a page. Until anything is known, that is an upright Letter sheet.
struct GeometryRecord {
  /// An estimate that proves right is the same geometry.
  bool SameGeometry(const GeometryRecord& other) const {
    return matrix == other.matrix && box == other.box && origin == other.origin;
  }

  bool estimated = true;  ///< Borrowed from another page rather than read from this one.
  Matrix matrix;          ///< The page's own rotation.
  /// In the page's space less `origin`, as every page rectangle and point of the viewer is.
  FixedRect box = {0_fx, 0_fx, 612_fx, 792_fx};
  /// Where the viewer's space of the page begins in the page's own (`document::PageGeometry`).
  WidePoint origin;
};

/// What is known of one page. Holding it keeps the page from being estimated again.
struct PageInfo final : CacheValue {
  explicit PageInfo(int32_t index, const GeometryRecord& estimate) : page(index), geometry(estimate) {}
  size_t MemorySize() const override { return sizeof(*this); }

  const int32_t page;
  GeometryRecord geometry;
};

class DocInfoManager;

/// Told, for as long as it lives, when pages turn or prove to differ from their estimates.
class PageGeometryListener : public LinkedListElement {
 public:
  virtual void GeometryChanged() = 0;

 protected:
  explicit PageGeometryListener(DocInfoManager& pages);
  ~PageGeometryListener() = default;

 private:
  Finalizer<&LinkedListElement::Unlink> unlinker_{this};
};

/// The geometry of a document's pages, for all its views. A page is read only when it is shown, searched or
/// gone to; until then it is taken to be like its nearest known neighbour, so that thousands of pages are
/// laid out without touching the file.
///
/// Whatever reads a page may yield, and raises what the store raises; the page then stays estimated.
class DocInfoManager {
 public:
  /// Raises `Malformed` for a document without pages.
  DocInfoManager(AppContext& ctx, store::DocumentStore& store);

  int32_t PageCount() const { return page_count_; }

  // Pages may be read once they have been requested.

  /// Ignores pages that the document does not have.
  void RequestPages(PageRange pages);
  void RequestPage(int32_t page);
  bool IsPageAvailable(int32_t page) const { return available_.Contains(page); }

  /// Requests the page and brings its geometry up to date. False when the document has no such page.
  bool PageAvailable(int32_t page);

  /// Reads the page unless that has been done, and tells the listeners if the estimate was wrong.
  void UpdatePageInfo(int32_t page);

  /// Reads the page if it is available, and tells nobody.
  GeometryRecord GetPageInfo(int32_t page);

  /// Reads nothing: a new entry holds an estimate.
  SharedRef<PageInfo> FindOrCreatePageInfo(int32_t page);

  /// The best that is known without reading or allocating. Any number has an answer.
  GeometryRecord PeekPageInfo(int32_t page) const;

  /// Covers the range, in order, with runs of pages for which `PeekPageInfo` gives one geometry.
  void ForEachPageRange(PageRange pages, FunctionRef<void(const GeometryRecord&, PageRange)> visit) const;

  // The rotation that the user has given to all pages.

  void RotateLeft();
  void RotateRight();

  /// From a page's own space to the page as it is shown, still in points and with y growing upwards.
  Matrix Orientation(const GeometryRecord& geometry) const {
    return MatrixConcat(geometry.matrix, rotation_);
  }
  FixedRect DisplayedBox(const GeometryRecord& geometry) const {
    return TransformRectBounds(geometry.box, Orientation(geometry));
  }

 private:
  friend class PageGeometryListener;

  /// Returns whether the geometry changed.
  bool BuildPageInfo(PageInfo& info);
  void Rotate(int32_t degrees);
  void TellListeners();

  AppContext& ctx_;
  store::DocumentStore& store_;
  int32_t page_count_;
  store::ByteRangeSet available_;
  CacheSet<int32_t, PageInfo> infos_;
  DoublyLinkedList<PageGeometryListener> listeners_;
  Matrix rotation_;
};

}  // namespace qv::pdf::viewer
