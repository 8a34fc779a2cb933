/*
 * Drives single steps of a battle around one objective to check capture, the repair buff and the
 * ways a fight ends. Units are placed by hand, then one step such as _tick_objectives or
 * _check_end runs, so that one rule shows at a time; the last test runs a whole tick. Hold runs
 * from -1, the defenders' end, to 1, the attackers' end, and the owner changes when it reaches the
 * other side's end. Teams 0 and 2 attack and team 1 defends. The table tests share one game, so
 * they set up a new match for each row.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"

namespace quarn {
namespace {

class RecordingRoot : public RootService {
 public:
  bool offers_result_cinematic() const override { return true; }
  void play_result_cinematic(bool win) override { cinematics.push_back(win); }
  std::vector<bool> cinematics;
};

// A fight over one 200 m square objective at (5000, 5000), with no units yet.
class GameObjectivesTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    fresh_fight();
  }
  // Units are cleared after start_fight, so none from the set-up can stand in the zone. The one
  // objective replaces the map's own and keeps its default state, owner 1 and hold -1. A failed
  // ASSERT_TRUE leaves only this helper, not the test.
  void fresh_fight(const char* side = "us") {
    ASSERT_TRUE(game.setup_match(17, side));
    game.start_fight();
    game.units.clear();
    Objective objective;
    objective.id = "obj";
    objective.name = "桥头";
    objective.x = 5000;
    objective.z = 5000;
    objective.r = 200;
    game.objectives = {objective};
  }
  // Callers keep the returned reference while they add more units, so game.units must not move its
  // elements as it grows.
  Unit& add(const char* type, double x, double z, int team) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
  void add_inside(int attackers, int defenders) {
    // Attackers alternate between teams 0 and 2, so the expected times come out only if both teams
    // count as one side.
    for (int i = 0; i < attackers; ++i) add("us_inf", 4900 + 10 * i, 5000, i % 2 == 0 ? 0 : 2);
    for (int i = 0; i < defenders; ++i) add("ru_inf", 5100 - 10 * i, 5000, 1);
  }
  // Runs the capture step in 0.1 s steps; returns the step on which the owner first changed, or 0.
  int run_capture(int steps) {
    const int owner = game.objectives[0].owner;
    int flipped_at = 0;
    // The count starts again with each call: after 749 steps without a flip, a run_capture(1) that
    // flips returns 1, not 750.
    for (int i = 1; i <= steps; ++i) {
      game._tick_objectives(0.1);
      if (flipped_at == 0 && game.objectives[0].owner != owner) flipped_at = i;
    }
    return flipped_at;
  }
  Objective& objective() { return game.objectives[0]; }
};

TEST_F(GameObjectivesTest, CaptureTimeFollowsTheNumberOfAttackers) {
  struct Case {
    int attackers;
    int flip_step;  // 0.1 s steps from -1 to the flip
  };
  // 75 s for one; 1 + 0.4 per extra unit, at most 2.6 times faster (28.85 s).
  const Case cases[] = {{1, 750}, {2, 536}, {5, 289}, {8, 289}};
  // Two units need 75 / 1.4 = 53.57 s, so the flip falls on step 536. Five reach 1 + 4 x 0.4 = 2.6
  // and flip on step 289; eight would reach 3.8 but are held to 2.6. One step fewer must not flip.
  for (const Case& c : cases) {
    fresh_fight();
    add_inside(c.attackers, 0);
    EXPECT_EQ(run_capture(c.flip_step - 1), 0) << c.attackers;
    EXPECT_EQ(objective().owner, 1) << c.attackers;
    EXPECT_EQ(run_capture(1), 1) << c.attackers;
    EXPECT_EQ(objective().owner, 0);
    EXPECT_DOUBLE_EQ(objective().hold, 1.0);
  }
}

TEST_F(GameObjectivesTest, HoldChangesByWhoStandsInTheZone) {
  struct Case {
    int attackers;
    int defenders;
    int owner;
    double start;
    double seconds;
    double expected;
  };
  // Three against one gain (3 - 1) x 0.7 / 75 = 0.0187 per second, so ten seconds lead from -1 to
  // about -0.813. A lone defender takes 2 / 75 per second, from 0.5 to about 0.233. An empty zone
  // drifts towards 1 for owner 0 and towards -1 for owner 1.
  const Case cases[] = {
      {3, 1, 1, -1.0, 10, -1.0 + 2 * 0.7 / 75 * 10},  // mixed: (c0 - c1) x 0.7
      {1, 3, 0, 0.5, 10, 0.5 - 2 * 0.7 / 75 * 10},
      {2, 2, 1, 0.2, 30, 0.2},                      // equal numbers hold still
      {0, 1, 0, 0.5, 10, 0.5 - 2.0 / 75 * 10},      // defenders alone
      {0, 0, 0, 0.5, 4, 0.75},                      // drift back to the owner's end at 1/16 per s
      {0, 0, 0, 0.5, 8, 1.0},
      {0, 0, 0, 0.5, 20, 1.0},                      // and not past it
      {0, 0, 1, 0.5, 4, 0.25},
      {0, 0, 1, -1.0, 5, -1.0},
  };
  for (const Case& c : cases) {
    fresh_fight();
    add_inside(c.attackers, c.defenders);
    objective().owner = c.owner;
    objective().hold = c.start;
    run_capture(static_cast<int>(c.seconds * 10 + 0.5));
    EXPECT_NEAR(objective().hold, c.expected, 1e-9) << c.attackers << " v " << c.defenders << " from " << c.start;
    EXPECT_EQ(objective().owner, c.owner);
  }
}

TEST_F(GameObjectivesTest, FliersDeadUnitsAndUnitsOutsideDoNotCount) {
  // Each of the three would start a capture if it counted. The last stands 201 from the centre,
  // one past r.
  add("us_heli", 5000, 5000, 0);
  add("us_inf", 5000, 5000, 0).dead = true;
  add("us_inf", 5201, 5000, 0);
  run_capture(100);
  EXPECT_DOUBLE_EQ(objective().hold, -1.0);
}

TEST_F(GameObjectivesTest, RotatedZoneDecidesWhoIsInside) {
  ObjectiveZone zone;
  zone.cx = 5000;
  zone.cz = 5000;
  zone.hw = 300;
  zone.hd = 20;
  zone.rot = 90;
  // c and s are the cosine and sine of rot, so they have to change together with it.
  zone.c = 0;
  zone.s = 1;
  objective().zone = zone;
  add("us_inf", 5000, 5250, 0);  // inside the turned zone only
  add("ru_inf", 5250, 5000, 1);  // inside the unturned square only
  // One second with the lone attacker gains 2 / 75. If the turn were ignored, only the defender
  // would count and the hold would stay at -1.
  run_capture(10);
  EXPECT_NEAR(objective().hold, -1.0 + 2.0 / 75, 1e-9);
}

TEST_F(GameObjectivesTest, OwnerChangeTellsTheWorldAndShowsItsToast) {
  struct Case {
    const char* side;
    bool with_buff;
    int attackers;
    int start_owner;
    double start_hold;
    const char* toast;
    const char* world_call;
  };
  const Case cases[] = {
      {"us", true, 1, 1, 0.99, "攻方占领 桥头 · 获得增益：港口维修", "owner obj 0 0"},
      {"us", false, 1, 1, 0.99, "攻方占领 桥头", "owner obj 0 0"},
      {"ru", true, 0, 0, -0.99, "守方夺回 桥头 · 攻方增益失效", "owner obj 1 1"},
      {"ru", false, 0, 0, -0.99, "守方夺回 桥头", "owner obj 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    RecordingServices services;
    // The services live for one row only, so both pointers are cleared again before the row ends.
    game.world_node = &services.world;
    game.audio = &services.sound;
    fresh_fight(c.side);
    objective().owner = c.start_owner;
    objective().hold = c.start_hold;
    if (c.with_buff) objective().buff = ObjectiveBuff{"港口维修", {{"port_repair", 0.02}}};
    add_inside(c.attackers, 1 - c.attackers);
    // Drops the calls made during set-up. What remains is the capture alone, in order: the world
    // is told first, then the sound plays.
    services.log.calls.clear();
    game._tick_objectives(1.0);
    EXPECT_EQ(game.toast_text, c.toast);
    EXPECT_EQ(services.log.calls, (std::vector<std::string>{c.world_call, "play radio 0.55"}));
    services.log.calls.clear();
    game._tick_objectives(1.0);  // held at the end: no second change
    EXPECT_TRUE(services.log.calls.empty());
    game.world_node = nullptr;
    game.audio = nullptr;
  }
}

TEST_F(GameObjectivesTest, PortRepairHealsAttackersInHeldZones) {
  objective().owner = 0;
  objective().hold = 1;
  objective().buff = ObjectiveBuff{"港口维修", {{"port_repair", 0.02}}};
  // Repair and capture choose their units differently: a flier is healed although it cannot
  // capture. Team 2 is healed as an attacker, while a passenger gets nothing even though its
  // vehicle stands in the zone.
  Unit& inside = add("us_inf", 5000, 5000, 0);
  Unit& ally = add("us_inf", 5010, 5000, 2);
  Unit& outside = add("us_inf", 5300, 5000, 0);
  Unit& defender = add("ru_inf", 5000, 5010, 1);
  Unit& flier = add("us_heli", 5000, 5000, 0);
  Unit& almost_full = add("us_inf", 4990, 5000, 0);
  Unit& ifv = add("us_ifv", 5020, 5000, 0);
  Unit& passenger = add("us_inf", 5020, 5000, 0);
  ASSERT_TRUE(game.board_transport(&passenger, &ifv));
  for (Unit* unit : {&inside, &ally, &outside, &defender, &flier, &passenger}) unit->hp = unit->max_hp - 50;
  // One point short with two due over the second, so the repair has to stop at max_hp.
  almost_full.hp = almost_full.max_hp - 1;
  for (int i = 0; i < 10; ++i) game._tick_objective_buffs(0.1);
  EXPECT_NEAR(inside.hp, 52, 1e-9);  // 2 hp/s for a 100 hp unit
  EXPECT_NEAR(ally.hp, 52, 1e-9);
  EXPECT_NEAR(flier.hp, flier.max_hp - 50 + flier.max_hp * 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(outside.hp, 50);
  EXPECT_DOUBLE_EQ(defender.hp, 50);
  EXPECT_DOUBLE_EQ(passenger.hp, 50);
  EXPECT_DOUBLE_EQ(almost_full.hp, almost_full.max_hp);

  objective().owner = 1;  // a lost objective repairs nothing
  game._tick_objective_buffs(1.0);
  EXPECT_NEAR(inside.hp, 52, 1e-9);
}

TEST_F(GameObjectivesTest, EndConditionsInOrderWithTheirTexts) {
  struct Case {
    const char* side;
    int attackers;
    int defenders;
    const char* attacker_type;
    bool all_held;
    bool time_out;
    bool ends;
    bool win;
    int winner_team;
    const char* text;
  };
  // The winner depends on the battle and win on the player's side, so the us and ru rows of one
  // outcome share winner_team and differ in win. The row with all_held and time_out both set shows
  // that holding everything is tested before the clock.
  const Case cases[] = {
      // A mutual wipe-out is the attackers' win: the first rule applies first.
      {"us", 0, 0, "us_inf", false, false, true, true, 0, "守军已被肃清 · 攻方胜利"},
      {"ru", 0, 0, "us_inf", false, false, true, false, 0, "守方战败 · 守军已被肃清 · 攻方胜利"},
      {"us", 0, 2, "us_inf", false, false, true, false, 1, "攻方部队全灭 · 守军胜利"},
      {"ru", 0, 2, "us_inf", false, false, true, true, 1, "守方胜利 · 攻方部队全灭 · 守军胜利"},
      {"us", 1, 1, "us_inf", true, true, true, true, 0, "攻方占领全部目标（主城区 + 杭瑞高速）"},
      {"us", 1, 1, "us_inf", false, true, true, false, 1, "时间到 · 守军守住据点 · 守方胜利"},
      {"ru", 1, 1, "us_inf", false, true, true, true, 1, "守方胜利 · 时间到 · 守军守住据点 · 守方胜利"},
      {"us", 1, 1, "us_inf", false, false, false, false, -1, ""},
      {"us", 1, 1, "us_heli", false, false, false, false, -1, ""},  // a flier keeps its side alive
  };
  // What thirty minutes of 0.05 s ticks leave of the countdown: a hair above zero.
  double timed_out = Game::MATCH_TIME;
  // 36000 x 0.05 s is 1800 s, but 0.05 has no exact binary form and the rounding adds up, so the
  // time-out rule cannot wait for exactly zero.
  for (int step = 0; step < 36000; ++step) timed_out = std::max(0.0, timed_out - 0.05);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Unlike fresh_fight this keeps the map's own objectives, which the win text lists by name. It
    // also has to clear the ended state left by the row before.
    ASSERT_TRUE(game.setup_match(17, c.side));
    game.start_fight();
    game.units.clear();
    for (int i = 0; i < c.attackers; ++i) add(c.attacker_type, 3000, 3000 + 10 * i, 0);
    for (int i = 0; i < c.defenders; ++i) add("ru_inf", 6000, 6000 + 10 * i, 1);
    if (c.all_held) {
      for (Objective& held : game.objectives) held.owner = 0;
    } else {
      game.objectives[0].owner = 0;
    }
    if (c.time_out) game.match_left = timed_out;
    game._check_end();
    EXPECT_EQ(game.ended, c.ends);
    EXPECT_EQ(game.phase == BattlePhase::ended, c.ends);
    EXPECT_EQ(game.result_win, c.win);
    EXPECT_EQ(game.online_winner_team, c.winner_team);
    EXPECT_EQ(game.result_text, c.text);
  }
}

TEST_F(GameObjectivesTest, NoEndInTheTutorialTheDeployPhaseOrTwice) {
  // With no units left a wipe-out would be found at once, so only the tutorial, and further down
  // the deploy phase, keeps the battle open.
  ASSERT_TRUE(game.setup_match(17, "us", true));
  game.units.clear();
  game._check_end();
  EXPECT_FALSE(game.ended);

  ASSERT_TRUE(game.setup_match(17, "us"));
  game.units.clear();
  game._check_end();
  EXPECT_FALSE(game.ended);

  game.start_fight();
  game._check_end();
  ASSERT_TRUE(game.ended);
  game.result_text = "kept";
  game._check_end();
  EXPECT_EQ(game.result_text, "kept");
}

TEST_F(GameObjectivesTest, EndDisarmsOrdersStopsUnitsAndPlaysTheCinematic) {
  RecordingRoot root;
  game.main_node = &root;
  Unit& mover = add("us_inf", 3000, 3000, 0);
  game._set_move_target(mover, 3500, 3500, 26);
  mover.moving = true;
  game.pending_strike_type = "us_jet";
  game.pending_fort = "sandbag";
  game.pending_air = PendingAir{0, "us_jet", "bombs"};
  game._end(false, "结束");
  EXPECT_TRUE(game.ended);
  EXPECT_EQ(game.phase, BattlePhase::ended);
  EXPECT_FALSE(game.result_win);
  EXPECT_EQ(game.result_text, "结束");
  EXPECT_TRUE(game.pending_strike_type.empty());
  EXPECT_TRUE(game.pending_fort.empty());
  EXPECT_FALSE(game.pending_air);
  EXPECT_FALSE(mover.move_target);
  EXPECT_FALSE(mover.path);
  EXPECT_FALSE(mover.moving);
  EXPECT_EQ(root.cinematics, std::vector<bool>{false});

  const double left = game.match_left;
  game.tick(1.0);  // fight steps no longer run
  EXPECT_DOUBLE_EQ(game.match_left, left);
}

TEST_F(GameObjectivesTest, TickCapturesAndEndsWhenEveryObjectiveIsHeld) {
  add("us_inf", 5000, 5000, 0);
  // Far from the zone, it keeps the defenders alive, so the win has to come from the objective and
  // not from a wipe-out.
  add("ru_inf", 8000, 8000, 1);
  // A tick of 0.1 s adds 0.0027, enough to reach 1. Capture and end fall in the same tick, so the
  // capture step has to run before the end check.
  objective().hold = 0.999;
  game.tick(0.1);
  EXPECT_EQ(objective().owner, 0);
  EXPECT_TRUE(game.ended);
  EXPECT_TRUE(game.result_win);
  EXPECT_EQ(game.result_text, "攻方占领全部目标（桥头）");
}

}  // namespace
}  // namespace quarn
