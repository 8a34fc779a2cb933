#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input_event.h"
#include "platform/ref.h"

namespace quarn {

class Tree;

// How a control takes pointer input: Stop takes it and ends its way; Pass takes it and, when it stays
// unhandled, hands it on to the controls above it in the tree; Ignore lets it through untouched.
enum class MouseFilter : std::uint8_t { Stop, Pass, Ignore };

// A metadata value. shared_ptr<void> keeps any owned object (a running animation, say).
using MetaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec4, Ref<Node>,
                               std::shared_ptr<void>>;

// A node of the tree: named, owns its children in order, and is told when it enters and leaves a tree.
class Node {
 public:
  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Structure. A child added to a node inside a tree enters the tree at once.
  Node* parent() const { return parent_; }
  Tree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  std::size_t child_count() const { return children_.size(); }
  Node* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  template <typename T>
  T* add_child(std::unique_ptr<T> child) {
    T* added = child.get();
    adopt(std::unique_ptr<Node>(std::move(child)));
    return added;
  }
  // Detaches a child (it leaves the tree) and hands it back; nothing when it is not a child.
  std::unique_ptr<Node> remove_child(Node* child);
  // The first direct child of that name.
  Node* find_child(std::string_view name) const;
  bool is_ancestor_of(const Node* other) const;

  // Life cycle. enter_tree runs parent first; ready once per node, children first, after its first
  // entry; exit_tree children first.
  virtual void enter_tree() {}
  virtual void ready() {}
  virtual void exit_tree() {}
  // Every frame in tree order while processing is on (the default).
  virtual void process(double /*delta*/) {}
  void set_process(bool on) { processing_ = on; }
  bool is_processing() const { return processing_; }

  // Input: input() reaches every node before the controls; unhandled_input() what no control took.
  virtual void input(InputEvent& /*event*/) {}
  virtual void unhandled_input(InputEvent& /*event*/) {}
  // The window's close request and the system back request, given to the scene's root.
  virtual void close_request() {}
  virtual void back_request() {}

  // Pointer routing, overridden by controls. Points are window pixels.
  virtual MouseFilter mouse_filter() const { return MouseFilter::Ignore; }
  virtual bool has_point(glm::vec2 /*point*/) const { return false; }
  virtual void gui_input(InputEvent& /*event*/) {}
  // The mouse came over this control, or left it (the topmost control under the pointer).
  virtual void mouse_entered() {}
  virtual void mouse_exited() {}
  // Children are hit only where this node itself has the point (scroll areas).
  virtual bool clips_children() const { return false; }
  // A node that starts a canvas layer gives its order; its subtree draws and is hit above lower
  // layers. Within a layer the z index (added down the tree) and then tree order decide.
  virtual std::optional<int> layer_order() const { return std::nullopt; }
  virtual int z_index() const { return 0; }

  // Visibility, inherited by the subtree. visibility_changed() runs on every node whose visibility
  // in the tree changes.
  bool visible() const { return visible_; }
  void set_visible(bool on);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;
  virtual void visibility_changed() {}

  // Metadata: a few named values kept on the node.
  void set_meta(const std::string& key, MetaValue value);
  const MetaValue* meta(std::string_view key) const;
  template <typename T>
  const T* meta_as(std::string_view key) const {
    const MetaValue* value = meta(key);
    return value ? std::get_if<T>(value) : nullptr;
  }
  bool has_meta(std::string_view key) const { return meta(key) != nullptr; }
  void remove_meta(std::string_view key);

  // Destroys the node, with its subtree, at the end of the frame. A node without a parent is owned
  // by whoever holds it and is only marked.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_for_deletion_; }

 private:
  friend class Tree;
  friend std::shared_ptr<NodeLife> node_life(const Node* node);

  void adopt(std::unique_ptr<Node> child);
  void propagate_enter(Tree* tree);
  void propagate_ready();
  void propagate_exit();
  void propagate_visibility(bool was_visible);

  std::string name_;
  Node* parent_ = nullptr;
  Tree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::map<std::string, MetaValue, std::less<>> meta_;
  std::shared_ptr<NodeLife> life_;
  bool processing_ = true;
  bool visible_ = true;
  bool ready_done_ = false;
  bool queued_for_deletion_ = false;
};

}  // namespace quarn
