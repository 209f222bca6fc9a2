#include "pdf/document/kid_counts.h"

#include <algorithm>

#include "data_io/yield_pacer.h"
#include "pdf/store/document_store.h"

namespace qv::pdf::document {
namespace {

/// The totals of a document of some sixty thousand pages, whatever the shape of its tree: under a megabyte
/// with the room that they have to grow. Larger trees keep the rest in the cache, as memory allows.
constexpr size_t kMostKeptKids = 65'536;

}  // namespace

/// A kid that is neither a node nor a page counts for nothing.
int32_t ClaimedPages(const store::Dictionary& kid) {
  if (IsInnerNode(kid)) return std::max(kid.GetInteger("Count"), 0);
  const store::Object type = kid.Get("Type");
  return type.IsNull() || type.IsName("Page") ? 1 : 0;
}

bool IsInnerNode(const store::Dictionary& kid) {
  const store::Object type = kid.Get("Type");
  return type.IsNull() ? kid.Has("Count") : type.AsName() == "Pages";
}

SharedRef<KidCounts> KidCounts::For(const store::Array& kids) {
  Require(kids.Context(), kids.Store());
  store::DocumentStore::KeptPageTreeCounts& kept = kids.Store()->KeptCounts();
  const store::RepresentationCacheKey key = kids.CacheKey();
  const auto place = [&] {
    return static_cast<size_t>(
        std::ranges::lower_bound(kept.values, key, {}, [](const auto& e) { return e.first; }) -
        kept.values.begin());
  };
  if (const size_t at = place(); at < kept.values.size() && kept.values[at].first == key)
    return SharedRef<KidCounts>(static_cast<KidCounts*>(kept.values[at].second.Get()));
  if (kept.kids + kids.Size() > kMostKeptKids) {
    return kids.Store()->PageTreeCache().FindOrCreate(key, [&] { return New<KidCounts>(kids.Context()); });
  }
  SharedRef<KidCounts> counts = New<KidCounts>(kids.Context());
  kept.values.Insert(place(), {key, counts});
  kept.kids += kids.Size();
  return counts;
}

bool KidCounts::StandsForItsIndex(const store::Dictionary& node, const store::Array& kids, size_t kid) const {
  // Counts that a walk of the whole tree has found know better than any claim. Counts of the kids before
  // this one are not asked, so that the answer is the same whichever question came first.
  if (settled_ || kid >= kids.Size()) return false;
  const std::optional<int32_t> count = node.GetOptionalInteger("Count");
  return count && static_cast<size_t>(*count) == kids.Size();
}

size_t KidCounts::KidWithPage(const store::Dictionary& node, const store::Array& kids, int32_t index) {
  Require(kids.Context(), index >= 0);
  const auto kid = static_cast<size_t>(index);
  if (StandsForItsIndex(node, kids, kid)) {
    const store::Dictionary child = kids.GetDictionary(kid);
    if (!IsInnerNode(child) && ClaimedPages(child) == 1) return kid;
  }
  CountUntil(kids, [&] { return Total() > index; });
  return std::ranges::upper_bound(totals_, index) - totals_.begin();
}

int64_t KidCounts::PagesBefore(const store::Array& kids, size_t kid) {
  CountUntil(kids, [&] { return totals_.size() >= kid; });
  return kid == 0 ? 0 : totals_[kid - 1];
}

int64_t KidCounts::PagesBefore(const store::Dictionary& node, const store::Array& kids, size_t kid,
                               const store::Dictionary& child) {
  if (StandsForItsIndex(node, kids, kid) && !IsInnerNode(child) && ClaimedPages(child) == 1)
    return static_cast<int64_t>(kid);
  return PagesBefore(kids, kid);
}

void KidCounts::CountUntil(const store::Array& kids, FunctionRef<bool()> is_enough) {
  if (is_enough()) return;
  const CacheEntry::BuildTimer timer(kids.Context(), *this);
  for (data_io::YieldPacer pacer; !is_enough(); pacer.Step(kids.Context())) {
    const size_t next = totals_.size();
    const int32_t pages =
        ClaimedPages(kids.Store()->GetObjectInPassing(kids.GetReference(next)).AsDictionary());
    // Reading yields, so another fiber may have counted this kid by now.
    if (totals_.size() == next) totals_.PushBack(Total() + pages);
  }
}

}  // namespace qv::pdf::document
