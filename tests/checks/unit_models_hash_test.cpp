// The unit models are presentation: a seeded battle with them and a world runs exactly as the same
// battle with the check runs' headless models.

#include <gtest/gtest.h>

#include "arms/arms_factory.h"
#include "checks/headless_unit_models.h"
#include "models/unit_mesh.h"
#include "models/unit_model_node.h"
#include "shell/bare_world.h"
#include "sim/temp_user_dir.h"
#include "support/legacy_battle.h"

namespace quarn {
namespace {

using testing_battle::launch_sorties;
using testing_battle::LegacyField;
using testing_battle::start_advancing_battle;

class UnitModelsHashTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    field_ = std::make_unique<LegacyField>();
    ASSERT_TRUE(field_->loaded) << field_->loaded.error;
  }
  std::unique_ptr<LegacyField> field_;
};

TEST_F(UnitModelsHashTest, ASeededBattleRunsAlikeWithTheModelsAndWithoutThem) {
  ArmsFactory arms;
  HeadlessUnitModels headless;
  Game plain;
  plain.arms_factory = &arms;
  plain.unit_models = &headless;
  UnitMesh models;
  BareWorld world;
  Game modelled;
  modelled.arms_factory = &arms;
  modelled.unit_models = &models;
  modelled.world_node = &world;
  start_advancing_battle(plain, *field_, 20270101, 60);
  start_advancing_battle(modelled, *field_, 20270101, 60);
  ASSERT_EQ(plain.state_hash(), modelled.state_hash());
  // Every unit, ground vehicles included, gets its procedural model.
  ASSERT_FALSE(modelled.units.empty());
  for (const Unit& unit : modelled.units) EXPECT_TRUE(dynamic_cast<UnitModelNode*>(unit.mesh.get())) << unit.type_id;
  for (int step = 0; step < 3000; ++step) {
    // Sorties of both sides, so that aircraft models come and go too.
    if (step == 100) {
      launch_sorties(plain);
      launch_sorties(modelled);
    }
    plain.tick(0.05);
    modelled.tick(0.05);
    if (step % 250 == 0) {
      ASSERT_EQ(plain.state_hash(), modelled.state_hash()) << step;
    }
  }
  EXPECT_EQ(plain.state_hash(), modelled.state_hash());
  int dead = 0;
  for (const Unit& unit : modelled.units) dead += unit.dead ? 1 : 0;
  EXPECT_GT(dead, 0);
  EXPECT_GT(modelled.air->get_stats(0).sorties + modelled.air->get_stats(1).sorties, 0);
}

}  // namespace
}  // namespace quarn
