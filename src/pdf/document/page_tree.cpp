/*
 * Answers which object is page n and which index a page object has, by the linearization hints
 * where they give an answer and by the page tree otherwise. The way down follows the kept
 * KidCounts of each Kids array, and the way up follows Parent entries and adds the pages that come
 * before at each level. Inherited attributes are found by the same climb. GetPageCount also
 * compares the hints with the tree and disowns them when they disagree, which sends later lookups
 * to the tree.
 */
#include "pdf/document/page_tree.h"

#include "pdf/document/kid_counts.h"
#include "pdf/document/page_census.h"
#include "pdf/store/linearization.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::document {

using store::Array;
using store::Dictionary;
using store::DocumentStore;
using store::Object;
using store::Reference;

namespace {

/// Ends a climb along Parent entries, which may well run in a circle.
class DepthGuard {
 public:
  explicit DepthGuard(AppContext& ctx) : ctx_(ctx) {}

  // Of the 1000 steps counted, 999 pass and the last one raises, so a circle of Parent entries
  // cannot hold the thread.
  void Step() { Require(ctx_, --remaining_ > 0); }

 private:
  AppContext& ctx_;
  int32_t remaining_ = 1000;
};

/// The number of pages under the kids of `node` that come before `wanted`, which is `child`.
int64_t IndexAmongKids(const Dictionary& node, Reference wanted, const Dictionary& child) {
  const Array kids = node.GetArray("Kids");
  size_t kid = 0;
  while (kids.GetReference(kid) != wanted) ++kid;
  YieldIfAllowed(node.Context());
  return KidCounts::For(kids)->PagesBefore(node, kids, kid, child);
}

}  // namespace

Dictionary GetCatalog(DocumentStore& store) { return store.GetTrailer().GetDictionary("Root"); }

int32_t GetPageCount(DocumentStore& store) {
  // This refers to the store's own slot, so a count that another fiber stores during the census is
  // seen below.
  std::optional<int32_t>& known = store.KeptCounts().page_count;
  if (known) return *known;
  const Dictionary catalog = GetCatalog(store);
  const int32_t claimed = catalog.GetDictionary("Pages").GetInteger("Count");
  // An N that is absent counts as a disagreement too.
  if (store.Linearization() && store.Linearization()->Parameters().GetOptionalInteger("N") != claimed) {
    store.DisownLinearization();
  }
  // Each page is an object of its own, so a claim of more than there are objects is a tree to be counted.
  const int32_t count = claimed <= 0 || store.DeclaresObjects(claimed) ? claimed : TakePageCensus(catalog);
  // Counting may have yielded to a fiber that counted too.
  if (!known) known = count;
  return *known;
}

Reference PageRefByIndex(DocumentStore& store, int32_t index) {
  if (store.Linearization()) {
    // A hint gives an object number alone, which is taken with generation 0. An index that the
    // hints do not cover goes on to the tree.
    if (const auto number = store.Linearization()->PageObjectNumber(index)) return {*number, 0};
  }
  return FindPageByIndex(GetCatalog(store).GetDictionary("Pages"), index);
}

Dictionary GetPage(DocumentStore& store, int32_t index) {
  return Dictionary(store.GetObject(PageRefByIndex(store, index)));
}

int32_t GetPageIndex(DocumentStore& store, Reference page) {
  if (store.Linearization()) {
    Require(store.Context(), page.generation == 0);
    if (const auto index = store.Linearization()->PageIndexFromObjectNumber(page.number)) return *index;
  }
  return PageIndexFromTree(store, page);
}

Reference FindPageByIndex(const Dictionary& node, int32_t index) {
  CheckStack(node.Context());
  const Array kids = node.GetArray("Kids");
  const SharedRef<KidCounts> counts = KidCounts::For(kids);
  // The kid is chosen by the counts first, so only the chosen branch is followed.
  const size_t place = counts->KidWithPage(node, kids, index);
  const Dictionary kid = kids.GetDictionary(place);
  if (!IsInnerNode(kid)) return kids.GetReference(place);
  // The index becomes relative to the kid: looking for page 7 with 5 pages before this kid means
  // looking for page 2 inside it.
  return FindPageByIndex(kid, index - static_cast<int32_t>(counts->PagesBefore(kids, place)));
}

// Sums, level by level, the pages before the current node. A page with 2 before it in its parent,
// which itself has 10 before it, has index 12.
int32_t PageIndexFromTree(DocumentStore& store, Reference page) {
  DepthGuard depth(store.Context());
  int64_t index = 0;
  Reference current = page;
  Dictionary node(store.GetObject(current));
  while (const std::optional<Reference> parent = node.GetOptionalReference("Parent")) {
    depth.Step();
    Dictionary parent_node(store.GetObject(*parent));
    index += IndexAmongKids(parent_node, current, node);
    // The node and its reference move up together, because IndexAmongKids searches for the one and
    // passes on the other as the same child.
    node = std::move(parent_node);
    current = *parent;
  }
  // The sum is kept in 64 bits and checked here, so the cast cannot change it.
  Require(store.Context(), index >= 0 && index <= INT32_MAX);
  return static_cast<int32_t>(index);
}

Object GetInheritedAttribute(const Dictionary& page, std::string_view key) {
  DepthGuard depth(page.Context());
  // An entry that reads as null does not stop the climb. The page itself takes the first step of
  // the guard.
  for (Object node = page; node.IsDictionary(); node = node.AsDictionary().Get("Parent")) {
    depth.Step();
    Object value = node.AsDictionary().Get(key);
    if (!value.IsNull()) return value;
  }
  return Object(page.Context());
}

Optional<Dictionary> GetInheritedDictionary(const Dictionary& page, std::string_view key) {
  return store::OptionalAs<Dictionary>(GetInheritedAttribute(page, key));
}

}  // namespace qv::pdf::document
