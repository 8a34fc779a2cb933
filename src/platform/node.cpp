#include "platform/node.h"

#include <algorithm>
#include <cstdlib>

#include "platform/tree.h"

namespace quarn {

std::shared_ptr<NodeLife> node_life(const Node* node) {
  return node->life_;
}

Node::Node(std::string name) : name_(std::move(name)), life_(std::make_shared<NodeLife>()) {
  life_->node = this;
}

Node::~Node() {
  // Handles go empty first, so nothing reached from a child's destructor sees a half-destroyed parent.
  life_->node = nullptr;
  children_.clear();
}

void Node::adopt(std::unique_ptr<Node> child) {
  if (!child) return;
  // Reparenting goes through remove_child: a node owned elsewhere would be freed twice, and an
  // ancestor under its own descendant would make a cycle.
  if (child->parent_ || child.get() == this || child->is_ancestor_of(this)) std::abort();
  Node* added = child.get();
  added->parent_ = this;
  children_.push_back(std::move(child));
  if (tree_) {
    added->propagate_enter(tree_);
    added->propagate_ready();
  }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [child](const std::unique_ptr<Node>& owned) { return owned.get() == child; });
  if (it == children_.end()) return nullptr;
  if (tree_) child->propagate_exit();
  std::unique_ptr<Node> removed = std::move(*it);
  children_.erase(it);
  removed->parent_ = nullptr;
  return removed;
}

Node* Node::find_child(std::string_view name) const {
  for (const auto& owned : children_) {
    if (owned->name_ == name) return owned.get();
  }
  return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* up = other ? other->parent_ : nullptr; up; up = up->parent_) {
    if (up == this) return true;
  }
  return false;
}

void Node::propagate_enter(Tree* tree) {
  tree_ = tree;
  enter_tree();
  tree->notify_node_added(this);
  // By index: enter_tree may add children, which enter through adopt on their own.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->tree_) children_[i]->propagate_enter(tree);
  }
}

void Node::propagate_ready() {
  // By index here and below: the hooks may add children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
  if (!ready_done_ && tree_) {
    ready_done_ = true;
    ready();
  }
}

void Node::propagate_exit() {
  // Last child first, by index: an exit_tree may remove a sibling.
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (i < children_.size() && children_[i]->tree_) children_[i]->propagate_exit();
  }
  exit_tree();
  tree_ = nullptr;
}

void Node::set_visible(bool on) {
  if (visible_ == on) return;
  const bool was_visible = is_visible_in_tree();
  visible_ = on;
  propagate_visibility(was_visible);
}

void Node::propagate_visibility(bool was_visible) {
  const bool now_visible = is_visible_in_tree();
  if (now_visible == was_visible) return;
  visibility_changed();
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // A hidden child stays hidden whatever its parent does.
    if (children_[i]->visible_) children_[i]->propagate_visibility(was_visible);
  }
}

bool Node::is_visible_in_tree() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!node->visible_) return false;
  }
  return true;
}

void Node::set_meta(const std::string& key, MetaValue value) {
  meta_[key] = std::move(value);
}

const MetaValue* Node::meta(std::string_view key) const {
  const auto it = meta_.find(key);
  return it == meta_.end() ? nullptr : &it->second;
}

void Node::remove_meta(std::string_view key) {
  if (const auto it = meta_.find(key); it != meta_.end()) meta_.erase(it);
}

void Node::queue_free() {
  if (queued_for_deletion_) return;
  queued_for_deletion_ = true;
  Tree::queue_delete(this);
}

}  // namespace quarn
