/*
 * Checks how a defending player places temporary fortifications in two steps: request_fort arms a
 * type, then confirm_fort puts it on the ground, takes its price and clears pending_fort. The
 * tests read the effects back through fort_at for cover and slowing, and through the fighting
 * phase for the mine. They work on the fixture's game, which starts with the defending side, 1000
 * points and the centre of a held objective, so points near (cx, cz) lie in the deploy zone. A
 * recording world is attached where the built models matter.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ordnance_fixture.h"
#include "recording_services.h"

namespace quarn {
namespace {

// A world that keeps the solids of every model it is asked to build.
class PartsWorld : public RecordingWorld {
 public:
  using RecordingWorld::RecordingWorld;
  // Keeps the solids in call order, so built[i] belongs to the i-th fort placed, counted from
  // zero.
  std::unique_ptr<ModelNode> build_model(const std::vector<ModelPart>& parts) override {
    built.push_back(parts);
    return std::make_unique<RecordingModel>(model_log, "fort");
  }
  // Separate from the log handed to the base class, so calls on the models do not mix with the
  // world's own calls, such as the attach calls counted below.
  ServiceLog model_log;
  std::vector<std::vector<ModelPart>> built;
};

class GameFortsTest : public OrdnanceFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    start("ru");
    // request_fort refuses an attacking player, so the placements below rest on "ru" being team 1,
    // the owner of the first objective.
    ASSERT_EQ(game.player_team, 1);
    game.war_points = 1000;
    const Objective& held = game.objectives.front();
    ASSERT_EQ(held.owner, 1);
    cx = held.x;
    cz = held.z;
  }
  // The && keeps confirm_fort from running when arming was refused.
  bool place(const char* type, double x, double z) { return game.request_fort(type) && game.confirm_fort(x, z); }
  double cx = 0;
  double cz = 0;
  ServiceLog world_log;
};

TEST_F(GameFortsTest, SandbagPaysAndCoversTheDefenderOnly) {
  ASSERT_TRUE(game.request_fort("sandbag"));
  EXPECT_EQ(game.pending_fort, "sandbag");
  EXPECT_EQ(game.toast_text, "点击部署区地面放置 沙袋掩体");
  ASSERT_TRUE(game.confirm_fort(cx + 120, cz + 80));
  EXPECT_EQ(game.pending_fort, "");
  ASSERT_EQ(game.forts.size(), 1u);
  EXPECT_EQ(game.forts.front().team, 1);
  EXPECT_DOUBLE_EQ(game.forts.front().r, 34);
  // One of six is used up and 40 points are paid: 1000 - 40 = 960.
  EXPECT_EQ(game.fort_left["sandbag"], 5);
  EXPECT_DOUBLE_EQ(game.war_points, 960);
  EXPECT_EQ(game.toast_text, "已放置 沙袋掩体");
  // A cover of 1 means no protection: the enemy on the same spot gets it, and so does the owner 35
  // m from the centre.
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 120, cz + 80, 1).cover, 0.5);
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 120, cz + 80, 0).cover, 1);
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 120 + 35, cz + 80, 1).cover, 1) << "outside its 34 m";
}

TEST_F(GameFortsTest, BarrierSlowsTheEnemyOnly) {
  ASSERT_TRUE(place("barrier", cx, cz));
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 20, cz, 0).slow, 0.45);
  // Team 2 is slowed like team 0, so what counts is not belonging to the fort's own team.
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 20, cz, 2).slow, 0.45);
  EXPECT_DOUBLE_EQ(game.fort_at(cx + 20, cz, 1).slow, 1);
}

TEST_F(GameFortsTest, OutsideTheDeployZoneIsRefusedAndDisarmed) {
  ASSERT_TRUE(game.request_fort("barrier"));
  EXPECT_FALSE(game.confirm_fort(500, 500));
  EXPECT_EQ(game.toast_text, "只能在部署区内放置");
  // A refused spot costs neither points nor stock, but it does end the arming, so the fort has to
  // be requested again.
  EXPECT_DOUBLE_EQ(game.war_points, 1000);
  EXPECT_EQ(game.fort_left["barrier"], 6);
  EXPECT_EQ(game.pending_fort, "");
  EXPECT_TRUE(game.forts.empty());
}

TEST_F(GameFortsTest, ArmingRefusals) {
  struct Case {
    const char* name;
    std::function<void(Game&)> prepare;
    const char* type;
    const char* toast;
  };
  const Case cases[] = {
      {"online match", [](Game& g) { g.online = true; }, "sandbag", "联机对战不支持临时工事"},
      {"attacking player", [](Game& g) { g.player_team = 0; }, "sandbag", ""},
      {"after the end", [](Game& g) { g.ended = true; }, "sandbag", ""},
      {"unknown type", [](Game&) {}, "trench", ""},
      {"fight phase", [](Game& g) { g.phase = BattlePhase::fight; }, "sandbag", "只能在部署阶段放置工事"},
      {"none left", [](Game& g) { g.fort_left["mine"] = 0; }, "mine", "反坦克雷 已用完"},
      {"too few points", [](Game& g) { g.war_points = 29; }, "mine", "战场点数不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new match for each case undoes what the previous one changed, such as the online and ended
    // flags or the phase.
    ASSERT_TRUE(game.setup_match(11, "ru"));
    game.war_points = 1000;
    // A successful request_fort would clear this armed strike, so its survival shows that the
    // checks run before anything is disarmed.
    game.pending_strike_type = "us_jet";
    c.prepare(game);
    // Read after prepare, because the last case lowers the points to 29 itself.
    const double points = game.war_points;
    EXPECT_FALSE(game.request_fort(c.type));
    EXPECT_EQ(game.toast_text, c.toast);
    EXPECT_EQ(game.pending_fort, "");
    EXPECT_EQ(game.pending_strike_type, "us_jet") << "a refusal disarms nothing";
    EXPECT_DOUBLE_EQ(game.war_points, points);
  }
}

TEST_F(GameFortsTest, PlacingRepeatsTheChecksOfArming) {
  ASSERT_TRUE(game.request_fort("mine"));
  // The points drop between the two steps, so a price check made at arming alone would let this
  // mine through.
  game.war_points = 10;
  EXPECT_FALSE(game.confirm_fort(cx, cz));
  EXPECT_EQ(game.toast_text, "战场点数不足");
  EXPECT_TRUE(game.forts.empty());
  EXPECT_EQ(game.pending_fort, "");
}

TEST_F(GameFortsTest, MineGoesOffUnderEnemyArmourOnly) {
  struct Case {
    const char* type;
    bool sets_off;
  };
  const Case cases[] = {{"us_mbt", true}, {"us_inf", false}, {"us_heli", false}, {"ru_tank2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(game.setup_match(11, "ru"));
    game.units.clear();
    ASSERT_TRUE(place("mine", cx, cz));
    // The first letter of the type picks the side: us_mbt joins team 0, while ru_tank2 joins the
    // mine's own team 1. The distance is the same 5 m in each case, so only kind and team can
    // decide the result.
    Unit& unit = put(c.type, cx + 5, cz, c.type[0] == 'u' ? 0 : 1);
    unit.hold_pos = true;
    put("ru_inf", 1000, 1000, 1);  // keeps the battle from ending
    game.phase = BattlePhase::fight;
    run(0.6);
    EXPECT_EQ(game.forts.empty(), c.sets_off);
    if (c.sets_off) {
      EXPECT_LT(unit.hp, unit.max_hp);
    }
  }
}

TEST_F(GameFortsTest, ModelsAreBuiltFromPlainSolidsOnlyWithAWorld) {
  PartsWorld world{world_log};
  game.world_node = &world;
  ASSERT_TRUE(place("sandbag", cx, cz));
  // Comparing the generator's state before and after shows whether placing took a random draw.
  const std::uint64_t before_mine = game.rng.state();
  ASSERT_TRUE(place("mine", cx + 40, cz));
  EXPECT_EQ(game.rng.state(), before_mine) << "a mine is not turned";
  ASSERT_TRUE(place("barrier", cx - 40, cz));
  ASSERT_EQ(world.built.size(), 3u);

  const std::vector<ModelPart>& sandbag = world.built[0];
  ASSERT_EQ(sandbag.size(), 5u);
  // The first and last solids sit 14 either side of the centre, and the first two lie on opposite
  // sides of the long axis.
  EXPECT_DOUBLE_EQ(sandbag[0].at.x, -14);
  EXPECT_DOUBLE_EQ(sandbag[0].at.z, -1.6);
  EXPECT_DOUBLE_EQ(sandbag[1].at.z, 1.6);
  EXPECT_DOUBLE_EQ(sandbag[4].at.x, 14);

  const std::vector<ModelPart>& mine = world.built[1];
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0].shape, ModelPart::Shape::cylinder);
  EXPECT_TRUE(mine[1].unlit);

  const std::vector<ModelPart>& barrier = world.built[2];
  ASSERT_EQ(barrier.size(), 5u);
  EXPECT_DOUBLE_EQ(barrier[0].at.x, -12);
  EXPECT_DOUBLE_EQ(barrier[4].w, 26);
  EXPECT_DOUBLE_EQ(barrier[4].metallic, 0.6);

  for (const Fort& fort : game.forts) EXPECT_NE(fort.mesh, nullptr);
  EXPECT_EQ(world_log.count_prefix("attach"), 3);
  // world is a local of this test while the game belongs to the fixture and lives longer, so the
  // pointer is dropped before world is destroyed.
  game.world_node = nullptr;
}

TEST_F(GameFortsTest, WithoutAWorldFortsHaveNoModelAndDrawNothing) {
  const std::uint64_t before = game.rng.state();
  ASSERT_TRUE(place("sandbag", cx, cz));
  EXPECT_EQ(game.forts.front().mesh, nullptr);
  EXPECT_EQ(game.rng.state(), before);
}

}  // namespace
}  // namespace quarn
