// Reading a document's outline, on a fiber, into a list that a tree can be filled from.
#pragma once

#include <optional>

#include "app/resources.h"
#include "pdf/store/document_store.h"
#include "platform/ui/tree_view.h"
#include "runtime/chunked_stack.h"
#include "runtime/map.h"
#include "runtime/thread.h"

namespace qv::app {

/// Whether the catalog has Outlines with a First and a Last. One that cannot be read is none.
bool HasOutline(pdf::store::DocumentStore& store);

/// One item of an outline.
class BookmarkElement {
 public:
  /// `link` is the First or Next entry, as written, that leads to the item. Raises `Malformed` for an item
  /// without a title.
  BookmarkElement(const BookmarkElement* parent, const pdf::store::Object& link,
                  const pdf::store::Dictionary& item);

  const BookmarkElement* GetParent() const { return m_parent; }
  CStringView GetTitle() const { return {m_title.data(), m_title.size()}; }
  pdf::store::Dictionary GetItem(pdf::store::DocumentStore& store) const;

  /// Set once the element is in the tree.
  ui::HTREEITEM tree_item = nullptr;

 private:
  const BookmarkElement* m_parent;
  MemoryBuffer<char16_t> m_title;
  // Thousands of dictionaries would take much of the budget, so one is kept only if no reference leads to it.
  pdf::store::Reference m_reference{};
  Optional<pdf::store::Dictionary> m_directItem;
};

/// Depth first: an element follows its parent.
using BookmarkList = ChunkedStack<BookmarkElement>;

/// What the outline thread asks of the view that started it.
class CTessikBkmkViewBase {
 public:
  /// Called on the thread, once, when it has read the whole outline.
  virtual void PostItemsReady(Owned<BookmarkList> items) = 0;

 protected:
  ~CTessikBkmkViewBase() = default;
};

/// Walks the outline. A chain ends at an item that has been met before; any error ends the thread, and then
/// the view gets nothing.
class BookmarkThread final : public ThreadImpl {
 public:
  BookmarkThread(AppContext& ctx, pdf::store::DocumentStore& store, CTessikBkmkViewBase& view)
      : ThreadImpl(ctx), m_store(store), m_view(view) {}

 private:
  using ItemSet = Map<pdf::store::RepresentationCacheKey, bool>;

  void Run() override;
  void WalkChildren(const pdf::store::Dictionary& node, const BookmarkElement* parent, BookmarkList& list,
                    ItemSet& met);

  pdf::store::DocumentStore& m_store;
  CTessikBkmkViewBase& m_view;
};

}  // namespace qv::app
