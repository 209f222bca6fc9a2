#pragma once

#include <utility>

#include "runtime/construction_guard.h"
#include "runtime/tree.h"

namespace qv {

/// A `Tree` that owns its entries, each in a heap block of its own. They stay where they are until erased.
template <class Key, class Value>
class Map final : public Unwindable {
 public:
  struct Entry : TreeNode {
    template <class... Args>
    explicit Entry(const Key& key, Args&&... args) : key(key), value(std::forward<Args>(args)...) {}

    const Key key;
    Value value;
  };

  explicit Map(AppContext& ctx) : ctx_(ctx) {}
  Map(const Map&) = delete;
  ~Map() override { Clear(); }

  template <class Probe>
  Value* Find(const Probe& key) const {
    Entry* entry = tree_.Find(key);
    return entry ? &entry->value : nullptr;
  }

  /// The floor and the ceiling of the key; see `Tree`.
  template <class Probe>
  Entry* LowerBound(const Probe& key) const {
    return tree_.LowerBound(key);
  }
  template <class Probe>
  Entry* UpperBound(const Probe& key) const {
    return tree_.UpperBound(key);
  }

  /// Builds the value from the arguments. Raises `OutOfMemory`.
  template <class... Args>
  Value& InsertOrReplace(const Key& key, Args&&... args) {
    Entry* entry = ConstructOnHeap<Entry>(ctx_, key, std::forward<Args>(args)...);
    DestroyAndFree(tree_.InsertOrReplace(*entry));
    return entry->value;
  }

  template <class Probe>
  void Erase(const Probe& key) {
    DestroyAndFree(tree_.Erase(key));
  }

  void Clear() {
    tree_.Clear([](Entry& entry) { DestroyAndFree(&entry); });
  }

  bool empty() const { return tree_.empty(); }
  size_t size() const { return tree_.size(); }
  auto begin() const { return tree_.begin(); }
  auto end() const { return tree_.end(); }

  /// The bytes of the entries, without what their keys and values hold.
  size_t MemorySize() const { return size() * sizeof(Entry); }

 private:
  AppContext& ctx_;
  Tree<Entry> tree_;
};

}  // namespace qv
