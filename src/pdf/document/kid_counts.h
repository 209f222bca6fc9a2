#pragma once

#include "pdf/store/object.h"
#include "runtime/vector.h"

namespace qv::pdf::document {

/// How many pages lie under each kid of a page-tree node, as far as anybody has had to know.
///
/// Many writers put all their pages into one node, and only reading a kid tells what it is. So each is read
/// once, when a question first reaches it, and nothing but its count is kept. A node whose Count is its
/// number of kids is taken to hold pages alone, as such a flat node does: the one kid that a question reaches
/// is read to be sure, and only one that turns out to be no page has the kids before it counted. Asking may
/// yield, and raises `Malformed` for a kid on the way that makes no sense.
class KidCounts final : public CacheValue {
 public:
  /// The counts that the document keeps for a Kids array, which the questions below are then given.
  static SharedRef<KidCounts> For(const store::Array& kids);

  explicit KidCounts(AppContext& ctx) : totals_(ctx) {}

  /// The kid that holds the node's page of this index. Raises `Malformed` when none does.
  size_t KidWithPage(const store::Dictionary& node, const store::Array& kids, int32_t index);
  int64_t PagesBefore(const store::Array& kids, size_t kid);
  /// The same for a kid that is known: `child` is the kid at `kid`.
  int64_t PagesBefore(const store::Dictionary& node, const store::Array& kids, size_t kid,
                      const store::Dictionary& child);

  /// Takes the counts that a walk of the whole tree has found, in place of any that the nodes claim.
  void Settle(Vector<int64_t> totals) {
    totals_ = std::move(totals);
    settled_ = true;
  }

  size_t MemorySize() const override { return sizeof(*this) + totals_.MemorySize(); }

 private:
  int64_t Total() const { return totals_.empty() ? 0 : totals_.Back(); }
  /// Whether the kid at `kid` may stand for the page of that index without the kids before it being read.
  bool StandsForItsIndex(const store::Dictionary& node, const store::Array& kids, size_t kid) const;
  void CountUntil(const store::Array& kids, FunctionRef<bool()> is_enough);

  Vector<int64_t> totals_;  ///< The pages under each kid and all before it.
  bool settled_ = false;    ///< By a walk of the whole tree, which the claims of the nodes then do not sway.
};

/// Whether a kid has kids of its own. One without a Type is told by its Count.
bool IsInnerNode(const store::Dictionary& kid);
/// The pages that a kid claims: its Count, one for a page, none for anything else.
int32_t ClaimedPages(const store::Dictionary& kid);

}  // namespace qv::pdf::document
