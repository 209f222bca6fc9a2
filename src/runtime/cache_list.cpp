#include "runtime/cache_list.h"

#include "runtime/app_context.h"
#include "runtime/search.h"

namespace qv {
namespace {

/// Beyond this many entries, sorting them costs more than a poor choice of victim.
constexpr size_t kRescoreLimit = 5000;
/// What an entry is charged besides its value.
constexpr size_t kEntryOverhead = 64;

}  // namespace

CacheEntry::BuildTimer::BuildTimer(AppContext& ctx, const CacheValue& value)
    : ctx_(ctx), value_(value), start_(ctx.Traits().Now()) {}

CacheEntry::BuildTimer::~BuildTimer() {
  if (value_.entry_) value_.entry_->AddCost(ctx_.Traits().Now() - start_);
}

void CacheEntry::LinkCacheEntry(CacheList& list, TreeBase& tree, const CacheValue& value,
                                std::chrono::nanoseconds cost) {
  list_ = &list;
  tree_ = &tree;
  value_ = &value;
  value.AddRef();
  value.entry_ = this;
  stamp_ = ++list.clock_;
  ++list.count_;
  list.MarkUsed(*this);
  AddCost(cost);
}

CacheEntry::~CacheEntry() {
  if (!list_) return;
  Unlink();
  --list_->count_;
  list_->bytes_ -= size_;
  if (value_->entry_ == this) value_->entry_ = nullptr;
  value_->Release();
}

void CacheEntry::AddCost(std::chrono::nanoseconds cost) {
  cost_ += cost;
  list_->bytes_ -= size_;
  size_ = value_->MemorySize() + kEntryOverhead;
  list_->bytes_ += size_;
  list_->peak_bytes_ = std::max(list_->peak_bytes_, list_->bytes_);
}

float CacheEntry::DefaultScore(uint32_t clock) const {
  const uint32_t age = std::max(clock - stamp_, 1u);
  return 1.0f / static_cast<float>(size_) / static_cast<float>(age) * static_cast<float>(cost_.count());
}

void CacheList::SortByScore() {
  struct Scored {
    CacheEntry* entry;
    float score;
  };
  if (count_ == 0 || count_ > kRescoreLimit) return;
  // Without room for the scores, the order of use has to do.
  Try(ctx_, [this] {
    MemoryBuffer<Scored> scores(ctx_, count_);
    std::ranges::transform(entries_, scores.begin(), [&](CacheEntry& e) {
      return Scored{&e, e.DefaultScore(clock_)};
    });
    QuickSort(scores, &Scored::score);
    for (const Scored& scored : scores) MarkUsed(*scored.entry);
  });
}

size_t CacheList::Purge(size_t target, PurgeOrder order) {
  if (purging_) return bytes_;
  const ScopedValue purging(purging_, true);
  if (order == PurgeOrder::ByScore) SortByScore();

  for (CacheEntry* entry = entries_.Front(); entry && bytes_ > target;) {
    if (!entry->value_->IsEvictable()) {
      entry = entries_.Next(*entry);
      continue;
    }
    entry->tree_->EraseNode(*entry);
    DestroyAndFree(entry);
    // The value may have taken whole cache sets with it, and let go of values passed over before.
    entry = entries_.Front();
  }
  return bytes_;
}

size_t CacheList::PurgeCacheBytes(size_t amount, PurgeOrder order) {
  return Purge(bytes_ - std::min(amount, bytes_), order);
}

}  // namespace qv
