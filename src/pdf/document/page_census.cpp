#include "pdf/document/page_census.h"

#include <algorithm>

#include "data_io/yield_pacer.h"
#include "pdf/document/kid_counts.h"
#include "pdf/store/document_store.h"
#include "runtime/optional.h"

namespace qv::pdf::document {
namespace {

/// The object numbers met so far: a sorted run, and a short tail that joins it when full.
class MetNumbers {
 public:
  explicit MetNumbers(AppContext& ctx) : ctx_(ctx), sorted_(ctx), recent_(ctx) {}

  /// False when the number was met before.
  bool Meet(int32_t number) {
    if (std::ranges::binary_search(sorted_, number) || std::ranges::find(recent_, number) != recent_.end())
      return false;
    recent_.PushBack(number);
    if (recent_.size() == kTail) {
      std::ranges::sort(recent_);
      Vector<int32_t> merged(ctx_);
      merged.Resize(sorted_.size() + recent_.size());
      std::ranges::merge(sorted_, recent_, merged.begin());
      sorted_.Swap(merged);
      recent_.Clear();
    }
    return true;
  }

 private:
  static constexpr size_t kTail = 256;

  AppContext& ctx_;
  Vector<int32_t> sorted_;
  Vector<int32_t> recent_;
};

/// A node on the way down, and where its counts begin among those of the nodes above it.
struct Level {
  store::Array kids;
  size_t next = 0;
  size_t totals_begin = 0;
};

/// What a kid adds to the census: a page, or a node to walk into, or nothing.
struct Kid {
  bool is_page = false;
  Optional<store::Array> kids;
};

Kid ReadKid(const store::Array& kids, size_t kid, MetNumbers& met) {
  Kid read;
  const auto error = Try(kids.Context(), [&] {
    const store::Object raw = kids.GetRaw(kid);
    if (!raw.IsReference() || !met.Meet(raw.AsReference().number)) return;
    const store::Object object = kids.Store()->GetObjectInPassing(raw.AsReference());
    if (!object.IsDictionary()) return;
    const store::Dictionary dictionary = object.AsDictionary();
    if (IsInnerNode(dictionary)) {
      if (Optional<store::Array> under = dictionary.GetOptionalArray("Kids")) read.kids = std::move(under);
    } else {
      read.is_page = ClaimedPages(dictionary) == 1;
    }
  });
  if (error && (error->Is(RuntimeCode::ThreadAborted) || error->Is(RuntimeCode::OutOfMemory)))
    ThrowError(kids.Context(), *error);
  return read;
}

}  // namespace

int32_t TakePageCensus(const store::Dictionary& catalog) {
  AppContext& ctx = catalog.Context();
  MetNumbers met(ctx);
  if (const store::Object root = catalog.GetRaw("Pages"); root.IsReference())
    met.Meet(root.AsReference().number);
  Vector<Level> levels(ctx);
  Vector<int64_t> totals(ctx);  // The running totals of every level on the way, one level after the other.
  const auto total_of = [&](const Level& level) {
    return totals.size() > level.totals_begin ? totals.Back() : 0;
  };
  levels.PushBack({catalog.GetDictionary("Pages").GetArray("Kids")});
  int64_t pages = 0;
  for (data_io::YieldPacer pacer; !levels.empty(); pacer.Step(ctx)) {
    Level& level = levels.Back();
    if (level.next < level.kids.Size()) {
      Kid kid = ReadKid(level.kids, level.next++, met);
      if (kid.kids) {
        levels.PushBack({std::move(*kid.kids), 0, totals.size()});
      } else {
        totals.PushBack(total_of(level) + (kid.is_page ? 1 : 0));
      }
      continue;
    }
    // The node's counts are known: they stand for its kids from now on.
    const int64_t under = total_of(level);
    KidCounts::For(level.kids)->Settle(Vector<int64_t>(ctx, totals.Span().subspan(level.totals_begin)));
    totals.Truncate(level.totals_begin);
    levels.PopBack();
    if (levels.empty()) {
      pages = under;
    } else {
      totals.PushBack(total_of(levels.Back()) + under);
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(pages, INT32_MAX));
}

}  // namespace qv::pdf::document
