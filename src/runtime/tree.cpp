/*
 * Links, recolours and walks nodes, and leaves keys to the caller's order function. Insertion
 * splits each node with two red children on its way down, so the new leaf needs one repair and no
 * climb back. Rotation, replacement and erasure reach the link above a node through one helper.
 */
#include "runtime/tree.h"

namespace qv {

TreeNode*& TreeBase::LinkTo(const TreeNode& node) {
  return node.parent_ ? node.parent_->child_[node.parent_->child_[1] == &node] : root_;
}

void TreeBase::TakePlace(TreeNode& node, TreeNode& old) {
  LinkTo(old) = &node;
  node = old;
  for (TreeNode* child : node.child_) {
    if (child) child->parent_ = &node;
  }
}

void TreeBase::RotateUp(TreeNode& node) {
  TreeNode& parent = *node.parent_;
  const bool side = parent.child_[1] == &node;
  // This must come before parent_ changes, because LinkTo finds the link through it.
  LinkTo(parent) = &node;
  node.parent_ = std::exchange(parent.parent_, &node);
  parent.child_[side] = std::exchange(node.child_[!side], &parent);
  if (parent.child_[side]) parent.child_[side]->parent_ = &parent;
}

void TreeBase::Rebalance(TreeNode& node) {
  node.black_ = false;
  for (TreeNode* child : node.child_) {
    if (child) child->black_ = true;
  }
  TreeNode* parent = node.parent_;
  if (parent && !parent->black_ && parent->parent_) {
    TreeNode& grandparent = *parent->parent_;
    // A right child of a left child gives false != true: the node then rises twice and ends on
    // top.
    const bool zigzag = (grandparent.child_[1] == parent) != (parent->child_[1] == &node);
    if (zigzag) RotateUp(node);
    TreeNode& top = zigzag ? node : *parent;
    RotateUp(top);
    grandparent.black_ = false;
    top.black_ = true;
  }
  root_->black_ = true;
}

TreeNode* TreeBase::InsertOrReplace(TreeNode& node, Order order) {
  const auto is_red = [](const TreeNode* child) { return child && !child->black_; };
  TreeNode* parent = nullptr;
  TreeNode** link = &root_;
  while (*link) {
    parent = *link;
    if (is_red(parent->child_[0]) && is_red(parent->child_[1])) Rebalance(*parent);
    // The side is chosen after the split, since a rotation may have given this node other
    // children.
    const int side = order(*parent);
    if (side == 0) {
      TakePlace(node, *parent);
      return parent;
    }
    link = &parent->child_[side > 0];
  }
  node = {};
  node.parent_ = parent;
  *link = &node;
  ++size_;
  Rebalance(node);
  return nullptr;
}

void TreeBase::EraseNode(TreeNode& node) {
  if (node.child_[0] && node.child_[1]) {
    TreeNode& successor = *Leftmost(node.child_[1]);
    // The successor has no left child, so this call takes the path below, which also lowers size_.
    EraseNode(successor);
    TakePlace(successor, node);
    return;
  }
  TreeNode* child = node.child_[0] ? node.child_[0] : node.child_[1];
  LinkTo(node) = child;
  if (child) {
    child->parent_ = node.parent_;
    child->black_ = node.black_;
  }
  --size_;
}

void TreeBase::Clear(FunctionRef<void(TreeNode&)> dispose) {
  size_ = 0;
  for (TreeNode* node = std::exchange(root_, nullptr); node;) {
    if (node->child_[0] || node->child_[1]) {
      // Cutting the link on the way down makes the parent a leaf once its children are gone, so no
      // recursion is needed.
      node = std::exchange(node->child_[!node->child_[0]], nullptr);
    } else {
      dispose(*std::exchange(node, node->parent_));
    }
  }
}

TreeNode* TreeBase::Leftmost(TreeNode* node) {
  while (node && node->child_[0]) node = node->child_[0];
  return node;
}

TreeNode* TreeBase::Successor(const TreeNode* node) {
  if (node->child_[1]) return Leftmost(node->child_[1]);
  while (node->parent_ && node->parent_->child_[1] == node) node = node->parent_;
  return node->parent_;
}

}  // namespace qv
