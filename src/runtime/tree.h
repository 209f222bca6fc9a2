// An intrusive red-black tree, which owns nothing.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>

#include "runtime/function_ref.h"

namespace qv {

/// The base of what can stand in a `Tree`.
class TreeNode {
  friend class TreeBase;
  template <class>
  friend class Tree;

  TreeNode* child_[2] = {};
  TreeNode* parent_ = nullptr;
  bool black_ = false;
};

/// The shape of a red-black tree, without its keys. Insertion rebalances on the way down. Erasure does not
/// rebalance at all: the library's trees mostly grow, and are cleared whole.
class TreeBase {
 public:
  bool empty() const { return !root_; }
  size_t size() const { return size_; }

  /// Takes out a node that is in this tree. The caller disposes of it.
  void EraseNode(TreeNode& node);

 protected:
  /// Tells on which side of a node the new key lies: negative, zero or positive.
  using Order = FunctionRef<int(const TreeNode&)>;

  TreeNode* InsertOrReplace(TreeNode& node, Order order);
  void Clear(FunctionRef<void(TreeNode&)> dispose);
  static TreeNode* Leftmost(TreeNode* node);
  static TreeNode* Successor(const TreeNode* node);

  TreeNode* root_ = nullptr;

 private:
  TreeNode*& LinkTo(const TreeNode& node);
  void TakePlace(TreeNode& node, TreeNode& old);
  void RotateUp(TreeNode& node);
  void Rebalance(TreeNode& node);

  size_t size_ = 0;
};

/// An intrusive ordered map, which owns nothing: its nodes live in an arena, or belong to a `Map` or a cache.
/// `Node` derives from `TreeNode` and has a member `key`; a search takes anything that `<=>` orders against
/// it.
template <class Node>
class Tree : public TreeBase {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Node;
    using difference_type = ptrdiff_t;
    using pointer = Node*;
    using reference = Node&;

    explicit Iterator(TreeNode* node = nullptr) : node_(node) {}
    Node& operator*() const { return static_cast<Node&>(*node_); }
    Node* operator->() const { return &**this; }
    Iterator& operator++() { return *this = Iterator(Successor(node_)); }
    Iterator operator++(int) { return std::exchange(*this, Iterator(Successor(node_))); }
    bool operator==(const Iterator&) const = default;

   private:
    TreeNode* node_;
  };

  template <class Key>
  Node* Find(const Key& key) const {
    return Search(key).equal;
  }

  /// The node with this key, else the greatest one before it (unlike `std::lower_bound`), else null.
  template <class Key>
  Node* LowerBound(const Key& key) const {
    const Neighbours found = Search(key);
    return found.equal ? found.equal : found.before;
  }

  /// The node with this key, else the least one after it, else null.
  template <class Key>
  Node* UpperBound(const Key& key) const {
    const Neighbours found = Search(key);
    return found.equal ? found.equal : found.after;
  }

  /// Returns the node with an equal key whose place the new one took, or null.
  Node* InsertOrReplace(Node& node) {
    return static_cast<Node*>(TreeBase::InsertOrReplace(node, [&](const TreeNode& other) {
      const auto order = node.key <=> static_cast<const Node&>(other).key;
      return order < 0 ? -1 : order > 0;
    }));
  }

  /// Returns the node that was taken out, or null.
  template <class Key>
  Node* Erase(const Key& key) {
    Node* node = Find(key);
    if (node) EraseNode(*node);
    return node;
  }

  /// Empties the tree and hands over each node, children before parents.
  void Clear(FunctionRef<void(Node&)> dispose) {
    TreeBase::Clear([&](TreeNode& node) { dispose(static_cast<Node&>(node)); });
  }

  Iterator begin() const { return Iterator(Leftmost(root_)); }
  Iterator end() const { return Iterator(); }

 private:
  struct Neighbours {
    Node* before = nullptr;
    Node* equal = nullptr;
    Node* after = nullptr;
  };

  template <class Key>
  Neighbours Search(const Key& key) const {
    Neighbours found;
    for (TreeNode* link = root_; link;) {
      Node* node = static_cast<Node*>(link);
      const auto order = key <=> node->key;
      if (order == 0) return {.equal = node};
      (order < 0 ? found.after : found.before) = node;
      link = link->child_[order > 0];
    }
    return found;
  }
};

}  // namespace qv
