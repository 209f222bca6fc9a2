#pragma once

#include "pdf/store/document_store.h"

// The pages of a document, counted from 0. A linearized file is taken at the word of its hints, while its page
// count agrees with the tree's; otherwise the page tree is walked. A tree that makes no sense, or lacks the
// page, raises `Malformed`.

namespace qv::pdf::document {

store::Dictionary GetCatalog(store::DocumentStore& store);

/// The root's Count, unless it claims more pages than the file has objects: then the tree is counted, each
/// page object once (see `TakePageCensus`). Kept once known.
int32_t GetPageCount(store::DocumentStore& store);

store::Reference PageRefByIndex(store::DocumentStore& store, int32_t index);
store::Dictionary GetPage(store::DocumentStore& store, int32_t index);

int32_t GetPageIndex(store::DocumentStore& store, store::Reference page);

/// The same two questions put to the tree, whatever hints the file has.
store::Reference FindPageByIndex(const store::Dictionary& node, int32_t index);
int32_t PageIndexFromTree(store::DocumentStore& store, store::Reference page);

/// The entry of the page or of its nearest ancestor that has it; the null object when none has.
store::Object GetInheritedAttribute(const store::Dictionary& page, std::string_view key);
Optional<store::Dictionary> GetInheritedDictionary(const store::Dictionary& page, std::string_view key);

/// The position after the last page, for an aggregate whose first member is a page index.
template <class Position>
Position MakeEndPosition(store::DocumentStore& store) {
  return Position{GetPageCount(store)};
}

}  // namespace qv::pdf::document
