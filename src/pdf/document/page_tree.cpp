#include "pdf/document/page_tree.h"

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

  void Step() { Require(ctx_, --remaining_ > 0); }

 private:
  AppContext& ctx_;
  int32_t remaining_ = 1000;
};

struct KidKind {
  bool is_inner_node;
  int32_t page_count;
};

KidKind ClassifyKid(const Dictionary& kid) {
  const Object type = kid.Get("Type");
  if (type.IsNull() ? kid.Has("Count") : type.AsName() == "Pages") return {true, kid.GetInteger("Count")};
  return {false, type.IsNull() || type.IsName("Page") ? 1 : 0};
}

/// Walking thousands of kids that are all cached would otherwise never yield.
void PaceWalk(AppContext& ctx, size_t kid) {
  constexpr size_t kKidsPerYield = 256;
  if (kid % kKidsPerYield == kKidsPerYield - 1) YieldIfAllowed(ctx);
}

/// The number of pages under the kids of `node` that come before `wanted`.
int64_t IndexAmongKids(const Dictionary& node, Reference wanted) {
  const Array kids = node.GetArray("Kids");
  int64_t pages = 0;
  for (size_t i = 0; kids.GetReference(i) != wanted; ++i) {
    pages += ClassifyKid(kids.GetDictionary(i)).page_count;
    PaceWalk(node.Context(), i);
  }
  return pages;
}

}  // namespace

Dictionary GetCatalog(DocumentStore& store) { return store.GetTrailer().GetDictionary("Root"); }

int32_t GetPageCount(DocumentStore& store) {
  if (store.Linearization()) return store.Linearization()->PageCount();
  return GetCatalog(store).GetDictionary("Pages").GetInteger("Count");
}

Reference PageRefByIndex(DocumentStore& store, int32_t index) {
  if (store.Linearization()) {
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
  AppContext& ctx = node.Context();
  CheckStack(ctx);
  Require(ctx, index >= 0);
  const Array kids = node.GetArray("Kids");
  for (size_t i = 0;; ++i) {
    const Reference reference = kids.GetReference(i);
    const Dictionary kid = kids.GetDictionary(i);
    const KidKind kind = ClassifyKid(kid);
    if (index < kind.page_count) return kind.is_inner_node ? FindPageByIndex(kid, index) : reference;
    index = IntSubSat(index, kind.page_count);
    PaceWalk(ctx, i);
  }
}

int32_t PageIndexFromTree(DocumentStore& store, Reference page) {
  DepthGuard depth(store.Context());
  int64_t index = 0;
  Reference current = page;
  Dictionary node(store.GetObject(current));
  while (const std::optional<Reference> parent = node.GetOptionalReference("Parent")) {
    depth.Step();
    node = Dictionary(store.GetObject(*parent));
    index += IndexAmongKids(node, current);
    current = *parent;
  }
  Require(store.Context(), index >= 0 && index <= INT32_MAX);
  return static_cast<int32_t>(index);
}

Object GetInheritedAttribute(const Dictionary& page, std::string_view key) {
  DepthGuard depth(page.Context());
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
