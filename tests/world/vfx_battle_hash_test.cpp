// The effects are decoration: a seeded battle drawn by the effects node runs tick by tick exactly as the
// same battle without it.

#include <gtest/gtest.h>

#include "arms/arms_factory.h"
#include "support/legacy_battle.h"
#include "vfx_fixture.h"

namespace quarn {
namespace {

using testing_battle::launch_sorties;
using testing_battle::LegacyField;
using testing_battle::start_advancing_battle;


TEST_F(VfxTest, ASeededBattleRunsAlikeWithTheEffectsNodeAndWithout) {
  if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
  LegacyField field;
  ASSERT_TRUE(field.loaded) << field.loaded.error;
  ArmsFactory arms;
  Game plain;
  plain.arms_factory = &arms;
  Game drawn;
  drawn.arms_factory = &arms;
  ShellParts parts;
  ScreenSettings screen;
  Root root(parts, screen, StartOptions{});
  Tree tree;
  tree.set_scene(std::make_unique<Vfx>());
  auto& vfx = static_cast<Vfx&>(*tree.current_scene());
  vfx.setup(drawn, nullptr, root);
  drawn.vfx = &vfx;
  start_advancing_battle(plain, field, 20270101, 60);
  start_advancing_battle(drawn, field, 20270101, 60);
  ASSERT_EQ(plain.state_hash(), drawn.state_hash());
  for (int step = 0; step < 2400; ++step) {
    if (step == 100) {
      launch_sorties(plain);
      launch_sorties(drawn);
    }
    plain.tick(0.05);
    drawn.tick(0.05);
    tree.step(0.05);
    ASSERT_EQ(plain.state_hash(), drawn.state_hash()) << step;
  }
  // The battle did fight, and the node drew it.
  int dead = 0;
  for (const Unit& unit : drawn.units) dead += unit.dead ? 1 : 0;
  EXPECT_GT(dead, 0);
  EXPECT_FALSE(vfx.pool(EmitterKind::Fire).empty());
  EXPECT_FALSE(vfx.tracer_nodes().empty());
  EXPECT_GT(vfx.trail_rebuilds(), 0u);
}

}  // namespace
}  // namespace quarn
