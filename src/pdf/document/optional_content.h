#pragma once

#include "pdf/store/document_store.h"
#include "runtime/vector.h"

namespace qv::pdf::document {

/// What the optional content of a document shows: its groups as the default configuration turns them on
/// and off, and what they make of content that a group or a membership dictionary governs. The viewer offers
/// no other configuration, so content hidden at first stays hidden.
///
/// A document whose configuration cannot be read hides nothing; nor does a governor that is neither a group
/// nor a membership dictionary, or a membership of no groups.
class OptionalContent final : public CacheValue {
 public:
  /// The document's, which is read once; null for a document without optional content. May yield, and
  /// raises what reading the file raises, but `Malformed`.
  static SharedRef<OptionalContent> For(store::DocumentStore& store);

  /// From the catalog's OCProperties.
  explicit OptionalContent(const store::Dictionary& properties);

  /// Whether content governed by this object, an OC entry or the property list of BDC /OC, is hidden. May
  /// yield, and raises what reading the file raises.
  bool Hides(const store::Object& governor) const;

  size_t MemorySize() const override { return sizeof(*this) + on_.MemorySize() + off_.MemorySize(); }

 private:
  using Key = store::RepresentationCacheKey;

  bool Shows(const store::Dictionary& governor) const;
  /// A group that the configuration names is what it says, and any other group is in the base state.
  bool IsOn(const store::Dictionary& group) const;
  /// Nothing when the expression makes no sense, so that its groups decide instead.
  std::optional<bool> Evaluate(const store::Object& expression, int32_t depth) const;

  bool readable_ = false;
  bool base_on_ = true;
  Vector<Key> on_;  ///< Sorted, as is `off_`, which wins over it.
  Vector<Key> off_;
};

}  // namespace qv::pdf::document
