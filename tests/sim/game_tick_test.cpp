/*
 * Checks how a tick changes a match: timers, income, fading effects, music, cover and unit views.
 * The fixture leaves the match in the deploy phase, so a test that needs offline income or the
 * match timer calls start_fight first. Tests write the game's fields directly, tick a chosen step
 * and read the fields back, which lets the expected values follow from the step length. A few call
 * _boom, _toast or _sfx without ticking. Where calls to sound, effects or models matter, a local
 * recorder is attached to the game and its log is read.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"
#include "sim/cover.h"

namespace quarn {
namespace {

class GameTickTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(11, "us"));
  }
};

TEST_F(GameTickTest, ZeroOrNegativeStepChangesNothing) {
  game.start_fight();
  game.floaters.push_back({{0, 30, 0}, "x", "#fff", 1, 1});
  game.toast_t = 1.0;
  const auto before = game.state_hash();
  // NaN compares false with everything, so a guard written as dt <= 0 would let it through and
  // spoil the clock. The step has to pass a test such as dt > 0.
  for (double dt : {0.0, -0.5, std::nan("")}) {
    game.tick(dt);
    EXPECT_EQ(game.state_hash(), before) << dt;
    EXPECT_DOUBLE_EQ(game.clock, 0.0);
    EXPECT_DOUBLE_EQ(game.toast_t, 1.0);
    EXPECT_DOUBLE_EQ(game.floaters[0].life, 1.0);
  }
}

TEST_F(GameTickTest, DeployPhaseRunsTheClockButPaysNothing) {
  game.war_points = 100;
  game.tick(2.0);
  EXPECT_DOUBLE_EQ(game.clock, 2.0);
  EXPECT_DOUBLE_EQ(game.match_left, Game::MATCH_TIME);
  EXPECT_DOUBLE_EQ(game.elapsed, 0.0);
  EXPECT_DOUBLE_EQ(game.war_points, 100);
}

TEST_F(GameTickTest, IncomeCountsHeldObjectivesAndStopsAtTheCap) {
  game.start_fight();
  struct Case {
    int held;
    double start;
    double expected;
  };
  // One second pays 3 plus 1.6 per held objective, so two held turn 100 into 106.2. The third row
  // would end 5.2 above its start, past the cap, and is cut to POINTS_MAX.
  const Case cases[] = {
      {0, 100, 103},
      {2, 100, 106.2},
      {2, Game::POINTS_MAX - 1, Game::POINTS_MAX},
      {0, Game::POINTS_MAX, Game::POINTS_MAX},
  };
  for (const Case& c : cases) {
    // The rows share one match, so the objectives not held are handed to team 1; an owner left
    // from an earlier row would add income.
    for (std::size_t i = 0; i < game.objectives.size(); ++i) game.objectives[i].owner = static_cast<int>(i) < c.held ? 0 : 1;
    game.war_points = c.start;
    game.tick(1.0);
    EXPECT_NEAR(game.war_points, c.expected, 1e-9) << c.held << " " << c.start;
  }
  EXPECT_DOUBLE_EQ(game.elapsed, 4.0);
  EXPECT_DOUBLE_EQ(game.match_left, Game::MATCH_TIME - 4.0);
}

TEST_F(GameTickTest, IncomeBuffAppliesToAttackersOnly) {
  game.start_fight();
  game.objectives[0].owner = 0;
  game.objectives[0].buff = ObjectiveBuff{"补给", {{"income_mul", 1.5}}};
  game.war_points = 0;
  game.tick(1.0);
  // The buff multiplies the base as well as the objective's share: 4.6 * 1.5 = 6.9, not 3 + 2.4 =
  // 5.4.
  EXPECT_NEAR(game.war_points, (3 + 1.6) * 1.5, 1e-9);

  ASSERT_TRUE(game.setup_match(11, "ru"));
  game.start_fight();
  game.objectives[0].owner = 0;
  game.objectives[0].buff = ObjectiveBuff{"补给", {{"income_mul", 1.5}}};
  game.war_points = 0;
  game.tick(1.0);
  EXPECT_NEAR(game.war_points, 3 + 1.6, 1e-9);  // the defenders still hold objective 1
}

TEST_F(GameTickTest, OnlineEveryHumanTeamEarnsAndComputerTeamsDoNot) {
  OnlineMatchConfig cfg;
  cfg.seed = 1;
  cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}, OnlineSeat{1, 1, false, Json(), "b"},
               OnlineSeat{2, 2, true, Json(), "ai"}};
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  // Units from this index on were spawned during the tick, which is how the computer team's
  // purchases are found.
  const std::size_t opening = game.units.size();
  game.tick(1.0);
  // An online match pays from its first tick, without start_fight. Team 0 holds nothing and gets
  // 903; team 1 holds two objectives and gets 906.2.
  EXPECT_NEAR(game.war_points, 900 + 3, 1e-9);
  EXPECT_NEAR(game.team_money.at(1), 900 + 3 + 2 * 1.6, 1e-9);
  // The computer team lives on its own income only: what it holds plus what it spent on
  // reinforcements is its start plus one second of its own rate, never the players' rate.
  double spent = 0;
  for (std::size_t i = opening; i < game.units.size(); ++i) {
    // Adding the spending back keeps the sum the same whether or not the computer bought something
    // in this second. A type without a cost counts as 100.
    if (game.units[i].team == 2) spent += game.units[i].type->cost.value_or(100.0);
  }
  EXPECT_NEAR(game.ai_states.at(2).money + spent, 2000 + game.ai_conf->income, 1e-9);
}

TEST_F(GameTickTest, MarksAgeAndFloatersRise) {
  game.floaters.push_back({{0, 30, 0}, "-12", "#ff0", 1.1, 1.1});
  game.floaters.push_back({{0, 30, 0}, "升级", "#ff0", 2.0, 2.0});
  game.tracers.push_back({{0, 0, 0}, {1, 1, 1}, 0.14, 0.14, {1, 1, 1}});
  game.move_marks.push_back({10, 10, 2.0, 2.0});
  game._boom({5, 0, 5});
  // The first floater's life equals the step, so reaching exactly zero must already remove it. The
  // second floater and the move mark keep 0.9 s, which the next tick uses up.
  game.tick(1.1);
  ASSERT_EQ(game.floaters.size(), 1u);
  EXPECT_EQ(game.floaters[0].text, "升级");
  // A rise of 17.6 in 1.1 s is 16 per second.
  EXPECT_NEAR(game.floaters[0].pos.y, 30 + 17.6, 1e-9);
  EXPECT_TRUE(game.tracers.empty());
  EXPECT_TRUE(game.booms.empty());
  ASSERT_EQ(game.move_marks.size(), 1u);
  game.tick(0.9);
  EXPECT_TRUE(game.floaters.empty());
  EXPECT_TRUE(game.move_marks.empty());
}

TEST_F(GameTickTest, MusicLevelFollowsPhaseAndHeat) {
  RecordingServices services;
  game.audio = &services.sound;
  game.music_heat = 1.0;
  game.tick(0.001);
  EXPECT_DOUBLE_EQ(services.sound.music, 0.12);
  game.start_fight();
  // Heat cools by 0.065 per second. The extra amount is what one 0.001 s step takes away, so the
  // level is worked out at a heat of 1.0.
  game.music_heat = 1.0 + 0.065 * 0.001;
  game.tick(0.001);
  EXPECT_NEAR(services.sound.music, 0.96, 1e-9);
  game.ended = true;
  game.tick(0.001);
  EXPECT_DOUBLE_EQ(services.sound.music, 0.22);
}

TEST_F(GameTickTest, BoomRaisesHeatAndAsksForAnExplosion) {
  RecordingServices services;
  game.vfx = &services.effects;
  game.music_heat = 0.9;
  game._boom({100, 5, 200}, 2.0, "vehicle");
  // Heat is capped at 1.0, so a blast starting from 0.9 cannot push it further.
  EXPECT_DOUBLE_EQ(game.music_heat, 1.0);
  ASSERT_EQ(game.booms.size(), 1u);
  EXPECT_DOUBLE_EQ(game.booms[0].life, 0.5);
  EXPECT_EQ(services.log.calls.back(), "explosion 100 5 200 2.0 vehicle");
}

TEST_F(GameTickTest, ToastOfAnotherSeatsCommandIsDropped) {
  game._toast("甲");
  EXPECT_EQ(game.toast_text, "甲");
  EXPECT_DOUBLE_EQ(game.toast_t, 2.6);
  game.online = true;
  game.online_net_exec = true;
  // While a network command runs, player_team is the seat that gave it. A toast shows only if that
  // is also the local team, so 乙 leaves 甲 standing.
  game.player_team = 1;
  game._toast("乙");
  EXPECT_EQ(game.toast_text, "甲");
  game.player_team = game.local_team;
  game._toast("丙");
  EXPECT_EQ(game.toast_text, "丙");
}

TEST_F(GameTickTest, SoundsArePositionalOnlyWithAPoint) {
  RecordingServices services;
  game.audio = &services.sound;
  game._sfx("ui_ok", 0.7);
  game._sfx("boom", 1.0, GroundPoint{10, 20});
  EXPECT_EQ(services.log.calls[0], "play ui_ok 0.70");
  EXPECT_EQ(services.log.calls[1], "play boom 1.00 at 10 20 ref 1500");
}

TEST_F(GameTickTest, CoverRefreshPrefersGarrisonThenTheBetterOfGridAndSandbag) {
  game.start_fight();
  Unit& garrisoned = game.units[0];
  Unit& in_sandbag = game.units[1];
  Unit& in_open = game.units[2];
  garrisoned.garrison = Garrison{nullptr, 1};
  // The garrisoned unit gets a sandbag too, so its 0.22 below proves that the building beats the
  // sandbag's 0.5. Lower values mean better cover.
  for (Unit* unit : {&garrisoned, &in_sandbag}) {
    game.forts.push_back({"sandbag", unit->x, unit->z, 34, unit->team, nullptr});
  }
  // Cover is refreshed every 0.4 s, not on each tick: 0.39 s falls just short and the next 0.01 s
  // completes the interval.
  game.tick(0.39);
  EXPECT_DOUBLE_EQ(garrisoned.cover, 1.0);  // not yet refreshed
  game.tick(0.01);
  EXPECT_DOUBLE_EQ(garrisoned.cover, 0.22);
  EXPECT_EQ(garrisoned.cover_kind, UnitCoverKind::building);
  EXPECT_DOUBLE_EQ(in_sandbag.cover, 0.5);
  EXPECT_EQ(in_sandbag.cover_kind, UnitCoverKind::sandbag);
  EXPECT_DOUBLE_EQ(in_open.cover, 1.0);
  EXPECT_EQ(in_open.cover_kind, UnitCoverKind::none);
}

TEST_F(GameTickTest, UnitViewsGetAimSpeedAndFadingRecoil) {
  RecordingServices services;
  game.unit_models = &services.models;
  game.world_node = &services.world;
  // The match is set up again because the units made in SetUp had no model source yet. References
  // to units must be taken after this call.
  ASSERT_TRUE(game.setup_match(11, "us"));
  Unit& tank = game.units[0];
  Unit& enemy = game.units[10];
  tank.target = &enemy;
  tank.facing = 0;
  tank.moving = true;
  tank.recoil_t = 1.0;
  game.tick(0.1);
  const auto& model = static_cast<RecordingModel&>(*tank.mesh);
  // The angle is atan2(dx, dz), so zero points along +z.
  EXPECT_NEAR(model.last_aim, std::atan2(enemy.x - tank.x, enemy.z - tank.z), 1e-12);
  EXPECT_DOUBLE_EQ(model.last_speed, 8);
  // The model is given the recoil from before the fade; the same tick then lowers the stored value
  // from 1.0 to 0.64.
  EXPECT_DOUBLE_EQ(model.last_recoil, 1.0);
  EXPECT_NEAR(tank.recoil_t, 0.64, 1e-12);
  // The unit is still flagged as moving, but holding position makes its shown speed 0. With its
  // target dead, the aim becomes NaN, which stands for no aim.
  tank.hold_pos = true;
  enemy.dead = true;
  game.tick(0.1);
  EXPECT_TRUE(std::isnan(model.last_aim));
  EXPECT_DOUBLE_EQ(model.last_speed, 0);
}

}  // namespace
}  // namespace quarn
