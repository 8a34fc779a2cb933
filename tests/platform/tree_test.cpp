/*
 * Checks the order of work in the tree's frame and the lifetime of what hangs on it. A step
 * processes the nodes, runs deferred calls and resumes the waits that are due; a requested scene
 * reload comes after the deferred calls. Waits and deferred calls may be tied to a node and are
 * dropped when it is freed. The cases step by hand with fixed times, so the frame numbers and
 * journals are exact.
 */
#include "platform/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using Journal = std::vector<std::string>;

// Counts living nodes across the whole process, so a test compares against a count taken earlier
// in itself.
struct Counted : Node {
  static inline int alive = 0;
  explicit Counted(std::string name) : Node(std::move(name)) { ++alive; }
  ~Counted() override { --alive; }
};

// Kept across reloads like the root class's process-wide fields.
struct SceneStatics {
  static inline int scenes_built = 0;
  static inline std::string carried;
};

std::unique_ptr<Node> build_scene() {
  ++SceneStatics::scenes_built;
  auto scene = std::make_unique<Counted>("scene");
  // add_child returns the child it was given, so the chained call puts "building" under "world"
  // and not under the scene. That makes four nodes in all.
  scene->add_child(std::make_unique<Counted>("world"))->add_child(std::make_unique<Counted>("building"));
  scene->add_child(std::make_unique<Counted>("hud"));
  return scene;
}

TEST(Tree, ReloadFreesTheOldSceneAndKeepsStaticsAndThePersistentNode) {
  Tree tree;
  tree.keep_on_reload("Net");
  tree.set_scene(build_scene());
  Node* net = tree.root()->add_child(std::make_unique<Counted>("Net"));
  tree.root()->add_child(std::make_unique<Counted>("stray"));
  // Six nodes: four in the scene, then "Net" and "stray". After the reload there are five, a new
  // scene of four and the kept "Net".
  const int before = Counted::alive;
  // These handles don't keep their nodes alive; they turn false once the node is freed, which is
  // how the test sees the old scene go.
  const Ref<Node> old_scene = tree.current_scene();
  const Ref<Node> old_leaf = old_scene->child(0)->child(0);
  bool old_wait_resumed = false;
  // The lambda has a name because a coroutine lambda's captures live in the lambda object, not in
  // the coroutine's frame, and so it has to outlive the task. The same holds for the other tasks
  // here.
  auto waiter = [&]() -> Task {
    co_await tree.frames(2);
    old_wait_resumed = true;
  };
  tree.start(old_leaf.get(), waiter());
  bool old_deferred_ran = false;
  tree.call_deferred(old_leaf, [&] { old_deferred_ran = true; });

  SceneStatics::carried = "us";
  // Takes the builder and not a finished scene, so the new one is made when the reload happens;
  // scenes_built then reaches 2.
  tree.reload_scene(build_scene);
  EXPECT_TRUE(old_scene) << "the reload waits for the end of the frame";
  tree.step(0.016);
  // The old wait would have been due in this second frame had its owner lived.
  tree.step(0.016);

  EXPECT_FALSE(old_scene);
  EXPECT_FALSE(old_leaf);
  EXPECT_FALSE(old_wait_resumed);
  EXPECT_TRUE(old_deferred_ran) << "deferred calls of the reloading frame still run before the reload";
  EXPECT_EQ(tree.root()->find_child("Net"), net);
  EXPECT_EQ(tree.root()->find_child("stray"), nullptr);
  EXPECT_EQ(Counted::alive, before - 1) << "a fresh scene of four nodes, the stray node gone";
  EXPECT_EQ(SceneStatics::scenes_built, 2);
  EXPECT_EQ(SceneStatics::carried, "us");
  ASSERT_NE(tree.current_scene(), nullptr);
  EXPECT_TRUE(tree.current_scene()->is_inside_tree());
  EXPECT_EQ(tree.current_scene()->child(0)->name(), "world");
}

TEST(Tree, DeferredCallsRunAfterProcessingInOrder) {
  struct Deferring : Node {
    Journal* journal = nullptr;
    void process(double) override {
      journal->push_back("process " + name());
      tree()->call_deferred([this] {
        journal->push_back("deferred " + name());
        // Queued while the deferred calls are already running, and still run in the same step,
        // behind those queued before it. The journal pointer is copied so that this call doesn't
        // need the node.
        tree()->call_deferred([j = journal] { j->push_back("nested"); });
      });
    }
  };
  Journal journal;
  Tree tree;
  for (const char* name : {"a", "b"}) {
    auto node = std::make_unique<Deferring>();
    node->set_name(name);
    node->journal = &journal;
    tree.root()->add_child(std::move(node));
  }
  const Ref<Node> doomed = tree.root()->add_child(std::make_unique<Node>("doomed"));
  tree.call_deferred(doomed, [&] { journal.push_back("bound to a freed node"); });
  // The node is freed before the step, so the call bound to it must leave no entry.
  tree.root()->remove_child(doomed.get());

  tree.step(0.016);
  EXPECT_EQ(journal, (Journal{"process a", "process b", "deferred a", "deferred b", "nested", "nested"}));
}

TEST(Tree, WaitsResumeOnTheirFrameOrTime) {
  Tree tree;
  Journal journal;
  bool ready_now = false;
  auto flow = [&]() -> Task {
    journal.push_back("start");
    co_await tree.next_frame();
    journal.push_back("frame " + std::to_string(tree.frame_count()));
    co_await tree.frames(2);
    journal.push_back("frame " + std::to_string(tree.frame_count()));
    co_await tree.seconds(0.5);
    journal.push_back("time " + std::to_string(tree.frame_count()));
    co_await tree.until([&] { return ready_now; });
    journal.push_back("until " + std::to_string(tree.frame_count()));
  };
  tree.start(nullptr, flow());
  EXPECT_EQ(journal, (Journal{"start"})) << "a task runs at once up to its first wait";
  for (int i = 0; i < 8; ++i) {
    // Set before the seventh step, so the wait has already been refused once by then: it began in
    // frame 6.
    if (i == 6) ready_now = true;
    tree.step(0.2);
  }
  // Frame 3 ends the two-frame wait at t = 0.6; 0.5 s more is t >= 1.1, frame 6; the condition
  // holds from frame 7.
  EXPECT_EQ(journal, (Journal{"start", "frame 1", "frame 3", "time 6", "until 7"}));
  EXPECT_EQ(tree.waiting_count(), 0u);
}

TEST(Tree, WaitOfAFreedOwnerNeverResumesAndReleasesItsLocals) {
  // Lives inside a coroutine's frame, so its destructor shows when that frame is destroyed.
  struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
  };
  Tree tree;
  int resumed = 0;
  int destroyed = 0;
  auto inner = [&]() -> Task {
    Guard guard{&destroyed};
    co_await tree.seconds(1.0);
    ++resumed;
  };
  auto outer = [&]() -> Task {
    Guard guard{&destroyed};
    // The outer task is suspended on the inner one here, so freeing the owner has to take down
    // both.
    co_await inner();
    ++resumed;
  };
  Node* owner = tree.root()->add_child(std::make_unique<Node>("owner"));
  tree.start(owner, outer());
  tree.step(0.1);
  owner->queue_free();
  tree.step(0.1);
  // Two more seconds, well past the one-second wait, to show that it is gone and not just late.
  for (int i = 0; i < 20; ++i) tree.step(0.1);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(destroyed, 2) << "both frames of the chain are destroyed";
  EXPECT_EQ(tree.waiting_count(), 0u);
}

TEST(Tree, NestedTasksContinueTheirCaller) {
  Tree tree;
  Journal journal;
  // The label is taken by value, so the coroutine's frame holds its own copy across the wait.
  auto step = [&](std::string label) -> Task {
    co_await tree.next_frame();
    journal.push_back(label);
  };
  auto instant = [&]() -> Task {
    journal.push_back("instant");
    co_return;
  };
  auto flow = [&]() -> Task {
    co_await step("one");
    // A task without a wait returns to its caller at once and costs no frame: "one" comes in frame
    // 1 and "two" already in frame 2.
    co_await instant();
    co_await step("two");
    journal.push_back("done " + std::to_string(tree.frame_count()));
  };
  Node* owner = tree.root()->add_child(std::make_unique<Node>("owner"));
  tree.start(owner, flow());
  for (int i = 0; i < 3; ++i) tree.step(0.016);
  EXPECT_EQ(journal, (Journal{"one", "instant", "two", "done 2"}));
}

TEST(Tree, PendingWaitsAreDestroyedWithTheTree) {
  int destroyed = 0;
  {
    struct Guard {
      int* count;
      ~Guard() { ++*count; }
    };
    Tree tree;
    auto forever = [&]() -> Task {
      // The guard stores the address of the counter itself. The lambda is declared after the tree
      // and so destroyed before it, and can't be relied on when the tree destroys the suspended
      // frame.
      Guard guard{&destroyed};
      co_await tree.until([] { return false; });
    };
    tree.start(nullptr, forever());
    tree.step(0.016);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Tree, CloseRequestQuitsUnlessSwitchedOff) {
  struct Root : Node {
    int closes = 0;
    int backs = 0;
    void close_request() override { ++closes; }
    void back_request() override { ++backs; }
  };
  Tree tree;
  auto* root = static_cast<Root*>(nullptr);
  {
    auto scene = std::make_unique<Root>();
    root = scene.get();
    tree.set_scene(std::move(scene));
  }
  // With this off a close request just calls the root's hook and leaves the decision to the scene;
  // with it on, below, the tree quits with code 0.
  tree.set_auto_accept_quit(false);
  tree.request_close();
  tree.request_back();
  EXPECT_EQ(root->closes, 1);
  EXPECT_EQ(root->backs, 1);
  EXPECT_FALSE(tree.quit_requested());

  tree.set_auto_accept_quit(true);
  tree.request_close();
  EXPECT_TRUE(tree.quit_requested());
  EXPECT_EQ(tree.exit_code(), 0);
  tree.quit(3);
  EXPECT_EQ(tree.exit_code(), 0) << "the first quit decides the exit code";
}

}  // namespace
}  // namespace quarn
