/*
 * Turns a document's outline into a flat list of elements that point to their parents. Run
 * prepares the outline, walks it depth first through WalkChildren and passes the list to the view
 * when the walk is complete. The walk recurses into children, loops over siblings, and yields
 * after each item so that other work can go on.
 */
#include "app/bookmark_thread.h"

#include <array>

#include "app/pdf_text.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"
#include "runtime/stack_guard.h"
#include "runtime/time_limit.h"

namespace qv::app {
namespace {

using pdf::store::Dictionary;
using pdf::store::DocumentStore;
using pdf::store::Object;

constexpr size_t kElementsPerChunk = 32;

// Converts in a buffer on the stack, then copies just the units used, so a short title does not
// hold kMaxTextUnits.
MemoryBuffer<char16_t> ReadTitle(const Dictionary& item) {
  std::array<char16_t, kMaxTextUnits> buffer;
  return MemoryBuffer<char16_t>(item.Context(),
                                std::span(PdfTextToUtf16(buffer, item.GetString("Title").Bytes())));
}

}  // namespace

bool HasOutline(DocumentStore& store) {
  const auto check = [&] {
    const Dictionary outlines = pdf::document::GetCatalog(store).GetDictionary("Outlines");
    Require(store.Context(), outlines.Get("First").IsDictionary() && outlines.Get("Last").IsDictionary());
  };
  // Try returns the error, if there was one, so no error means that there is an outline.
  return !Try(store.Context(), [&] { RunWithTimeLimit(store.Context(), check); });
}

BookmarkElement::BookmarkElement(const BookmarkElement* parent, const Object& link, const Dictionary& item)
    : m_parent(parent), m_title(ReadTitle(item)) {
  if (link.IsReference()) {
    m_reference = link.AsReference();
  } else {
    m_directItem.Set(item);
  }
}

Dictionary BookmarkElement::GetItem(DocumentStore& store) const {
  // An item known by reference is fetched anew at each call, so the store must still be open.
  return m_directItem ? *m_directItem : store.GetObject(m_reference).AsDictionary();
}

void BookmarkThread::Run() {
  AppContext& ctx = Context();
  pdf::document::PrepareOutlines(m_store);
  const Optional<Dictionary> outlines = pdf::document::GetCatalog(m_store).GetOptionalDictionary("Outlines");
  // An empty outline ends here without a call to the view.
  if (!outlines || !outlines->Has("First")) return;

  Owned<BookmarkList> list = New<BookmarkList>(ctx, kElementsPerChunk);
  ItemSet met(ctx);
  WalkChildren(*outlines, nullptr, *list, met);
  m_view.PostItemsReady(std::move(list));
}

void BookmarkThread::WalkChildren(const Dictionary& node, const BookmarkElement* parent, BookmarkList& list,
                                  ItemSet& met) {
  // The recursion goes as deep as the file nests its items, so the stack is checked at each level.
  CheckStack(Context());
  for (Object link = node.GetRaw("First");;) {
    const Optional<Dictionary> item = pdf::store::OptionalAs<Dictionary>(link.Resolve());
    if (!item || met.Find(item->CacheKey())) return;
    // Marked before its children are walked: an item whose First leads back to itself is then
    // found in the set, and the recursion ends.
    met.InsertOrReplace(item->CacheKey(), true);
    // The children keep the address of this element, so the list must not move its elements as it
    // grows.
    WalkChildren(*item, &list.Emplace(parent, link, *item), list, met);
    link = item->GetRaw("Next");
    YieldIfAllowed(Context());
  }
}

}  // namespace qv::app
