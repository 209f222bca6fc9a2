#pragma once

#include "pdf/store/object.h"
#include "runtime/vector.h"

namespace qv::pdf::document {

/// How many pages lie under each kid of a page-tree node, as far as anybody has had to know.
///
/// Many writers put all their pages into one node, and only reading a kid tells what it is. So each is read
/// once, when a question first reaches it, and nothing but its count is kept. Asking may yield, and raises
/// `Malformed` for a kid on the way that makes no sense.
class KidCounts final : public CacheValue {
 public:
  /// The counts that the document keeps for a Kids array, which the questions below are then given.
  static SharedRef<KidCounts> For(const store::Array& kids);

  explicit KidCounts(AppContext& ctx) : totals_(ctx) {}

  /// The kid that holds the node's page of this index. Raises `Malformed` when none does.
  size_t KidWithPage(const store::Array& kids, int32_t index);
  int64_t PagesBefore(const store::Array& kids, size_t kid);

  size_t MemorySize() const override { return sizeof(*this) + totals_.MemorySize(); }

 private:
  int64_t Total() const { return totals_.empty() ? 0 : totals_.Back(); }
  void CountUntil(const store::Array& kids, FunctionRef<bool()> is_enough);

  Vector<int64_t> totals_;  ///< The pages under each kid and all before it.
};

/// Whether a kid has kids of its own. One without a Type is told by its Count.
bool IsInnerNode(const store::Dictionary& kid);

}  // namespace qv::pdf::document
