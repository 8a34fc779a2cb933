/*
 * Pins down the order in which nodes are entered, made ready, processed, hidden and freed.
 * JournalNode turns each of these calls into a line of text, and the tests compare the whole
 * journal, so a missing, extra or misplaced call fails. The journal is often cleared between steps
 * to look at one action alone. Further tests cover handles, metadata and the signal a tree emits
 * for added nodes.
 */
#include "platform/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tree.h"

namespace quarn {
namespace {

// Writes every life-cycle call into a shared journal.
class JournalNode : public Node {
 public:
  JournalNode(std::string name, std::vector<std::string>& journal)
      : Node(std::move(name)), journal_(journal) {}
  // This body runs before the base class is torn down, so name() still works and a parent's line
  // comes before those of the children it owns. The journal must outlive the node for the same
  // write.
  ~JournalNode() override { journal_.push_back("free " + name()); }
  void enter_tree() override { journal_.push_back("enter " + name()); }
  void ready() override { journal_.push_back("ready " + name()); }
  void exit_tree() override { journal_.push_back("exit " + name()); }
  void process(double) override { journal_.push_back("process " + name()); }
  void visibility_changed() override {
    // Records the state at the time of the call, so a notification sent before the visibility
    // changed would show up with the wrong word.
    journal_.push_back(std::string(is_visible_in_tree() ? "shown " : "hidden ") + name());
  }

 private:
  std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

std::unique_ptr<JournalNode> journal_node(const char* name, Journal& journal) {
  return std::make_unique<JournalNode>(name, journal);
}

TEST(Node, LifeCycleOrderWhenASubtreeEntersAndLeaves) {
  Journal journal;  // outlives the tree, whose nodes write to it
  Tree tree;
  auto a = journal_node("a", journal);
  // add_child returns the added child, so the chain puts c under b, while the next line puts d
  // beside b.
  a->add_child(journal_node("b", journal))->add_child(journal_node("c", journal));
  a->add_child(journal_node("d", journal));
  EXPECT_TRUE(journal.empty()) << "nothing runs outside a tree";

  Node* added = tree.root()->add_child(std::move(a));
  // Two passes: the whole subtree enters with parents first, and then ready runs with children
  // first. So "enter d" comes before "ready c", and a is told last, when its children are ready.
  EXPECT_EQ(journal, (Journal{"enter a", "enter b", "enter c", "enter d", "ready c", "ready b", "ready d",
                              "ready a"}));
  journal.clear();
  tree.step(0.016);
  EXPECT_EQ(journal, (Journal{"process a", "process b", "process c", "process d"}));
  journal.clear();

  auto removed = tree.root()->remove_child(added);
  // Leaving is the exact reverse of entering, so children exit before their parent.
  EXPECT_EQ(journal, (Journal{"exit d", "exit c", "exit b", "exit a"}));
  EXPECT_FALSE(removed->is_inside_tree());
  EXPECT_FALSE(removed->child(0)->child(0)->is_inside_tree());
  journal.clear();
  // remove_child gave the ownership back, so the same nodes can enter a second time.
  tree.root()->add_child(std::move(removed));
  EXPECT_EQ(journal, (Journal{"enter a", "enter b", "enter c", "enter d"})) << "ready runs once per node";
}

TEST(Node, ProcessSwitchesOffPerNode) {
  Journal journal;  // outlives the tree, whose nodes write to it
  Tree tree;
  auto* a = tree.root()->add_child(journal_node("a", journal));
  a->add_child(journal_node("b", journal));
  a->set_process(false);
  journal.clear();
  tree.step(0.016);
  EXPECT_EQ(journal, (Journal{"process b"})) << "switching a node off leaves its children running";
}

TEST(Node, VisibilityIsInheritedAndNotifiedOnChange) {
  Journal journal;
  auto a = journal_node("a", journal);
  auto* b = a->add_child(journal_node("b", journal));
  auto* c = b->add_child(journal_node("c", journal));
  auto* hidden = a->add_child(journal_node("h", journal));
  hidden->hide();
  journal.clear();

  // There is no tree in this test; visibility passes from parent to child without one.
  a->hide();
  EXPECT_EQ(journal, (Journal{"hidden a", "hidden b", "hidden c"})) << "an already hidden child is not told";
  EXPECT_FALSE(c->is_visible_in_tree());
  // c keeps its own flag, and its parents alone make it invisible.
  EXPECT_TRUE(c->visible());
  journal.clear();

  b->hide();  // under a hidden parent: nothing changes on screen
  EXPECT_TRUE(journal.empty());
  a->show();
  // b and h have been hidden by calls of their own, and c sits under b, so showing a changes a
  // alone.
  EXPECT_EQ(journal, (Journal{"shown a"}));
  EXPECT_FALSE(c->is_visible_in_tree());
  EXPECT_FALSE(hidden->is_visible_in_tree());
}

TEST(Node, HandlesGoEmptyWhenTheSubtreeIsFreed) {
  auto parent = std::make_unique<Node>("parent");
  Node* child = parent->add_child(std::make_unique<Node>("child"));
  const Ref<Node> parent_ref = parent.get();
  const Ref<Node> child_ref = child;
  // A copy follows the node by itself and goes empty along with the handle it was made from.
  Ref<Node> copy = child_ref;
  EXPECT_EQ(copy.get(), child);
  parent.reset();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_FALSE(Ref<Node>());
}

TEST(Node, QueueFreeWaitsForTheEndOfTheFrame) {
  Journal journal;  // outlives the tree, whose nodes write to it
  Tree tree;
  auto* a = tree.root()->add_child(journal_node("a", journal));
  a->add_child(journal_node("b", journal));
  const Ref<Node> ref = a;
  a->queue_free();
  // A second request must not free the node twice; the journal below has one "free a".
  a->queue_free();
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(a->is_queued_for_deletion());
  journal.clear();
  tree.step(0.016);
  EXPECT_FALSE(ref);
  // The frame is still processed in full. Then the subtree exits with children first and is freed
  // with the parent first.
  EXPECT_EQ(journal, (Journal{"process a", "process b", "exit b", "exit a", "free a", "free b"}));
  EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(Node, QueueFreeOfANodeOwnedOutsideATree) {
  Tree tree;
  auto detached = std::make_unique<Node>("detached");
  Node* child = detached->add_child(std::make_unique<Node>("child"));
  const Ref<Node> child_ref = child;
  // A unique_ptr holds this node, so deleting it from the tree's step would free it twice. The
  // request leaves just the mark that is checked at the end.
  detached->queue_free();  // no parent: its holder owns it
  child->queue_free();
  tree.step(0.016);
  EXPECT_FALSE(child_ref) << "a child is freed from its parent even outside a tree";
  EXPECT_EQ(detached->child_count(), 0u);
  EXPECT_TRUE(detached->is_queued_for_deletion());
}

TEST(Node, MetadataKeepsTypedValues) {
  Node node;
  node.set_meta("_ui_slide_active", true);
  node.set_meta("_ui_base_offsets", glm::vec4(1, 2, 3, 4));
  // The braces fix the stored type as a 64-bit integer. The lookup goes by exact type, so reading
  // it as double gives null and not 3.0.
  node.set_meta("count", std::int64_t{3});
  ASSERT_NE(node.meta_as<bool>("_ui_slide_active"), nullptr);
  EXPECT_TRUE(*node.meta_as<bool>("_ui_slide_active"));
  EXPECT_EQ(node.meta_as<glm::vec4>("_ui_base_offsets")->z, 3.0f);
  EXPECT_EQ(node.meta_as<double>("count"), nullptr) << "a value of another type reads as absent";
  EXPECT_FALSE(node.has_meta("missing"));
  node.remove_meta("count");
  EXPECT_FALSE(node.has_meta("count"));
  // Removing an absent key is allowed and does nothing.
  node.remove_meta("count");
}

TEST(Node, NodeAddedIsEmittedForEveryNodeOfASubtree) {
  Tree tree;
  std::vector<std::string> added;
  tree.node_added.connect([&](Node* node) { added.push_back(node->name()); });
  auto a = std::make_unique<Node>("a");
  a->add_child(std::make_unique<Node>("b"));
  // a arrives with b already below it, which gives two signals, parent first. c is added to a node
  // inside the tree and gives a third, with none repeated for a or b.
  tree.root()->add_child(std::move(a))->add_child(std::make_unique<Node>("c"));
  EXPECT_EQ(added, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace quarn
