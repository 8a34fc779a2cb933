/*
 * Checks which listeners a signal calls when nodes die or connections change between and during
 * emissions. A listener tied to a node goes with that node, while one without a node stays until
 * disconnected. The recorded order shows what ran.
 */
#include "platform/signal.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/node.h"

namespace quarn {
namespace {

TEST(Signal, ABindingToAFreedNodeIsNeverCalled) {
  Signal<int> changed;
  std::vector<int> seen;
  auto listener = std::make_unique<Node>("listener");
  const auto bound = changed.connect(Ref<Node>(listener.get()), [&](int v) { seen.push_back(v); });
  // The negated value tells this listener apart: emitting 1 records 1 and -1, and after the node
  // is freed emitting 2 records just -2.
  const auto free_standing = changed.connect([&](int v) { seen.push_back(-v); });
  changed.emit(1);
  listener.reset();
  EXPECT_FALSE(changed.is_connected(bound));
  EXPECT_TRUE(changed.is_connected(free_standing));
  changed.emit(2);
  EXPECT_EQ(seen, (std::vector<int>{1, -1, -2}));
  EXPECT_EQ(changed.connection_count(), 1u);

  // Bound to a handle already empty: dead from the start.
  const auto late = changed.connect(Ref<Node>(), [&](int) { seen.push_back(99); });
  EXPECT_FALSE(changed.is_connected(late));
  changed.emit(3);
  EXPECT_EQ(seen.back(), -3);
}

TEST(Signal, ChangesDuringAnEmissionTakeEffectSafely) {
  Signal<> fired;
  std::vector<char> order;
  // Declared ahead of the listeners, which capture it by reference; the real id is known only once
  // connect returns.
  Signal<>::Connection second = 0;
  fired.connect([&] {
    order.push_back('a');
    fired.disconnect(second);
    fired.connect([&] { order.push_back('n'); });
  });
  second = fired.connect([&] { order.push_back('b'); });
  Signal<>::Connection self = 0;
  self = fired.connect([&] {
    order.push_back('s');
    fired.disconnect(self);
  });
  fired.emit();
  EXPECT_EQ(order, (std::vector<char>{'a', 's'})) << "b was disconnected before its turn; n is new";
  order.clear();
  // The first listener adds another 'n' in this round too, but that one has to wait, so a single
  // 'n' appears.
  fired.emit();
  EXPECT_EQ(order, (std::vector<char>{'a', 'n'}));
  fired.disconnect_all();
  fired.emit();
  EXPECT_EQ(fired.connection_count(), 0u);
}

}  // namespace
}  // namespace quarn
