// A search tree with an arena of its own; `qv`, with the runtime's containers, lives in src/runtime.
#pragma once

#include "runtime/transient_heap.h"
#include "runtime/tree.h"

namespace qv {

/// A search tree whose nodes live in a small arena of its own. An erased node's memory comes back only with
/// `Clear`, so this suits trees that are short-lived or mostly grow.
template <class Node>
class ObjectPool : public Tree<Node> {
 public:
  explicit ObjectPool(AppContext& ctx) : heap_(ctx, kChunkSize, kBigBlockThreshold) {}

  AppContext& Context() const { return heap_.Context(); }

  Node& Add(const Node& node) {
    Node& added = *heap_.New<Node>(node);
    this->InsertOrReplace(added);
    return added;
  }

  void Clear() {
    Tree<Node>::Clear([](Node&) {});
    heap_.Clear();
  }

 private:
  static constexpr size_t kChunkSize = 1024;
  static constexpr size_t kBigBlockThreshold = 256;

  TransientHeap heap_;
};

}  // namespace qv
