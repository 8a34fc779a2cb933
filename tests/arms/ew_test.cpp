/*
 * Checks the jammer itself: deploying, changing mode, the strength it casts over distance, and the
 * status line, log and statistics built from it. A test places units, steps the battle and then
 * queries ew(). Deployment, changeover and emission advance in the tick, so a unit just put down
 * does not emit before the first step, even if it is already marked deployed. Times are counted in
 * steps of 0.1 s: 30 to deploy, 20 to change mode.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ew_fixture.h"

namespace quarn {
namespace {

constexpr double X = 5000.0;
constexpr double Z = 5000.0;

using EwTest = EwFixture;

TEST_F(EwTest, JammerDeploysAfterThirtyTenthSecondStepsAndEmits) {
  Unit& jammer = put("us_ew", X, Z, 0);
  // The mode is comm from the start, so a new jammer emits without any order.
  EXPECT_EQ(jammer.ew_mode, "comm");
  EXPECT_FALSE(jammer.deployed);
  EXPECT_FALSE(jammer.emitting);

  run(1.0);
  EXPECT_NEAR(jammer.deploy_t, 1.0, 1e-9);
  EXPECT_FALSE(jammer.deployed);
  // 29 steps so far; the next one both deploys the jammer and starts it emitting.
  run(1.9);
  EXPECT_FALSE(jammer.deployed);
  EXPECT_TRUE(ew().get_emitters().empty());

  step();
  EXPECT_TRUE(jammer.deployed);
  EXPECT_TRUE(jammer.emitting);
  ASSERT_EQ(ew().get_emitters().size(), 1u);
  EXPECT_EQ(ew().get_emitters()[0].unit, &jammer);
  EXPECT_EQ(ew().get_emitters()[0].radius, 1800.0);
  EXPECT_EQ(game.toast_text, "电子战车 展开完毕 · 电子战系统就绪");
  EXPECT_EQ(last_log(0), "电子战车 展开完毕，电子战系统就绪");
}

// Each disturbance sets deploy_t back to 0 and not just the flag, so after it ends the full 3 s
// are due again: silent after 2.9 s, emitting one step later.
TEST_F(EwTest, MovingRidingOrGarrisonedLosesDeploymentAtTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(Unit&, Unit&)> disturb;
    std::function<void(Unit&)> restore;
  };
  const std::vector<Case> cases{
      {"moving", [](Unit& u, Unit&) { u.moving = true; }, [](Unit& u) { u.moving = false; }},
      {"riding", [](Unit& u, Unit& carrier) { u.riding = &carrier; }, [](Unit& u) { u.riding = nullptr; }},
      {"garrisoned",
       [](Unit& u, Unit&) {
         u.garrison = Garrison{nullptr, 1};
       },
       [](Unit& u) { u.garrison.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one match, so the units of the case before have to go, or their jammer would
    // still be listed as an emitter.
    game.units.clear();
    Unit& carrier = put("us_truck", X, Z, 0);
    Unit& jammer = put_deployed("us_ew", X, Z, 0);
    step();
    ASSERT_TRUE(jammer.emitting);

    c.disturb(jammer, carrier);
    step();
    EXPECT_FALSE(jammer.deployed);
    EXPECT_EQ(jammer.deploy_t, 0.0);
    EXPECT_FALSE(jammer.emitting);
    EXPECT_TRUE(ew().get_emitters().empty());

    c.restore(jammer);
    run(2.9);
    EXPECT_FALSE(jammer.emitting);
    step();
    EXPECT_TRUE(jammer.emitting);
  }
}

TEST_F(EwTest, DeploysOutsideTheFightButEmitsOnlyInIt) {
  Unit& jammer = put("us_ew", X, Z, 0);
  for (BattlePhase phase : {BattlePhase::deploy, BattlePhase::ended}) {
    game.phase = phase;
    // Reset for each phase, or the second one would pass on the deployment gained in the first.
    jammer.deployed = false;
    jammer.deploy_t = 0.0;
    run(3.0);
    EXPECT_TRUE(jammer.deployed);
    EXPECT_FALSE(jammer.emitting);
    EXPECT_TRUE(ew().get_emitters().empty());
  }
  game.phase = BattlePhase::fight;
  // The ended flag stops emission even while the phase is still fight. The jammer stays deployed,
  // so one step after clearing the flag is enough.
  game.ended = true;
  step();
  EXPECT_FALSE(jammer.emitting);
  game.ended = false;
  step();
  EXPECT_TRUE(jammer.emitting);
}

TEST_F(EwTest, StrengthFallsFromOneAtTheJammerToAQuarterAtTheEdge) {
  put_deployed("us_ew", X, Z, 0, "comm");
  step();
  // team is the side asking how strongly it is jammed, so a jammer of team 0 gives 0 for teams 0
  // and 2. An empty mode matches any mode. The strength does not fade out at the edge: it is 0.25
  // at 1800 m and 0 at 1801 m.
  struct Case {
    int team;
    double distance;
    const char* mode;
    double expected;
  };
  const std::vector<Case> cases{
      {1, 0, "comm", 1.0},     {1, 700, "comm", 1.0 - 0.75 * 700.0 / 1800.0},  // 0.708
      {1, 1800, "comm", 0.25}, {1, 1801, "comm", 0.0},
      {1, 2100, "comm", 0.0},  {1, 700, "", 1.0 - 0.75 * 700.0 / 1800.0},
      {1, 700, "radar", 0.0},  {1, 700, "nav", 0.0},
      {0, 700, "comm", 0.0},  // own team
      {2, 700, "comm", 0.0},  // allied attacker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "team " << c.team << " at " << c.distance << " mode '" << c.mode
                                    << "'");
    EXPECT_NEAR(ew().strength_at(c.team, X + c.distance, Z, c.mode), c.expected, 1e-9);
  }
  EXPECT_NEAR(ew().strength_at(1, X + 700, Z, "comm"), 0.708, 0.001);
}

// Two comm jammers at 700 m give 0.708, not 1.417. With an empty mode the nav jammer at 300 m is
// the strongest, at 1 - 0.75 x 300 / 1800 = 0.875.
TEST_F(EwTest, StrongestJammerCountsAndStrengthsAreNotAdded) {
  put_deployed("ru_ew", X - 700, Z, 1, "comm");
  put_deployed("ru_ew", X + 700, Z, 1, "comm");
  put_deployed("ru_ew", X, Z + 300, 1, "nav");
  step();
  EXPECT_NEAR(ew().strength_at(0, X, Z, "comm"), 1.0 - 0.75 * 700.0 / 1800.0, 1e-9);
  EXPECT_NEAR(ew().strength_at(2, X, Z, ""), 1.0 - 0.75 * 300.0 / 1800.0, 1e-9);
  EXPECT_EQ(ew().strength_at(1, X, Z, ""), 0.0);
}

TEST_F(EwTest, AttackerRadiusBuffWidensOnlyTheAttackersJamming) {
  Objective held;
  held.owner = 0;
  held.buff = ObjectiveBuff{"电子站", {{"ew_radius_mul", 1.5}}};
  // Set before the step, because the tick works out each emitter's radius.
  game.objectives = {held};
  put_deployed("us_ew", X, Z, 0);
  // 8000 m away, so neither jammer reaches the points measured around the other.
  put_deployed("ru_ew", X, Z + 8000, 1);
  step();
  ASSERT_EQ(ew().get_emitters().size(), 2u);
  EXPECT_EQ(ew().get_emitters()[0].radius, 2700.0);
  EXPECT_EQ(ew().get_emitters()[1].radius, 1800.0);
  // The fall-off stretches with the radius: the quarter strength now lies at 2700 m.
  EXPECT_NEAR(ew().strength_at(1, X + 2700, Z, "comm"), 0.25, 1e-9);
  EXPECT_EQ(ew().strength_at(1, X + 2701, Z, "comm"), 0.0);
  EXPECT_EQ(ew().strength_at(0, X + 1801, Z + 8000, "comm"), 0.0);
}

// set_mode takes effect at once: the new mode is stored, the emission stops and the 2 s changeover
// begins, all before the next step.
TEST_F(EwTest, ModeChangeStartsAChangeoverThatRefusesFurtherChanges) {
  Unit& jammer = put_deployed("us_ew", X, Z, 0, "comm");
  step();
  ASSERT_TRUE(jammer.emitting);

  EXPECT_TRUE(ew().set_mode(jammer, "radar"));
  EXPECT_EQ(jammer.ew_mode, "radar");
  EXPECT_GT(jammer.ew_mode_cd, 1.5);
  EXPECT_FALSE(jammer.emitting);
  EXPECT_EQ(game.toast_text, "电子战车 → 雷达干扰");
  EXPECT_EQ(last_log(0), "电子战车 切换干扰模式：雷达干扰");

  step();
  EXPECT_FALSE(ew().set_mode(jammer, "nav"));
  EXPECT_EQ(game.toast_text, "电子战系统切换中，稍候再切换模式");
  EXPECT_EQ(jammer.ew_mode, "radar");
  // Asking for the current mode succeeds even during the changeover and does not restart it, since
  // emission resumes on the 20th step after the first change.
  EXPECT_TRUE(ew().set_mode(jammer, "radar"));  // already in it: nothing changes
  EXPECT_FALSE(jammer.emitting);

  run(1.8);
  EXPECT_FALSE(jammer.emitting);  // 1.9 s of the 2 s changeover
  step();
  EXPECT_TRUE(jammer.emitting);  // the 20th step ends it
  run(0.2);
  EXPECT_GT(ew().strength_at(1, X + 700, Z, "radar"), 0.7);
  EXPECT_EQ(ew().strength_at(1, X + 700, Z, "comm"), 0.0);
}

TEST_F(EwTest, SilentModeKeepsTheJammerDeployedWithoutEmitting) {
  Unit& jammer = put_deployed("us_ew", X, Z, 0, "comm");
  step();
  ASSERT_TRUE(ew().set_mode(jammer, "off"));
  // Longer than the 2 s changeover, so the silence comes from the mode itself.
  run(2.5);
  EXPECT_TRUE(jammer.deployed);
  EXPECT_FALSE(jammer.emitting);
  EXPECT_TRUE(ew().get_emitters().empty());
  ASSERT_TRUE(ew().set_mode(jammer, "comm"));
  // Enough for the changeover but short of the 3 s for deploying, so the jammer must have stayed
  // deployed.
  run(2.0);
  EXPECT_TRUE(jammer.emitting);
}

// A unit that is no jammer, a dead jammer, an unknown mode and an empty one are all refused. The
// empty string means any mode to strength_at, but it is no mode to switch to. A refusal must not
// start a changeover either.
TEST_F(EwTest, ModeChangeRefusals) {
  Unit& jammer = put_deployed("us_ew", X, Z, 0);
  Unit& tank = put("us_tank", X, Z, 0);
  Unit& dead = put_deployed("us_ew", X, Z, 0);
  dead.dead = true;
  struct Case {
    Unit* unit;
    const char* mode;
  };
  for (const Case& c : std::vector<Case>{{&tank, "comm"}, {&dead, "nav"}, {&jammer, "jam"}, {&jammer, ""}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_FALSE(ew().set_mode(*c.unit, c.mode));
  }
  EXPECT_EQ(jammer.ew_mode, "comm");
  EXPECT_EQ(jammer.ew_mode_cd, 0.0);
}

// Team 1 is not the player's, so the change goes to that team's log and shows no message. last_log
// gives an empty string for a team without entries.
TEST_F(EwTest, ComputerTeamsChangeModeSilentlyAndLogTheShortName) {
  Unit& jammer = put_deployed("ru_ew", X, Z, 1);
  game.toast_text.clear();
  EXPECT_TRUE(ew().set_mode(jammer, "nav"));
  EXPECT_EQ(game.toast_text, "");
  EXPECT_EQ(last_log(1), "对抗车 切换干扰模式：导航干扰");
  EXPECT_EQ(last_log(0), "");
}

// set_mode refuses an unknown mode, but one written straight into the unit is replaced by comm in
// the next tick.
TEST_F(EwTest, UnknownUnitModeFallsBackToComm) {
  Unit& jammer = put_deployed("us_ew", X, Z, 0, "bogus");
  step();
  EXPECT_EQ(jammer.ew_mode, "comm");
  EXPECT_TRUE(jammer.emitting);
}

// The helpers treat an unknown mode as off, unlike the tick, which turns it into comm.
TEST_F(EwTest, ModeTableAndItsHelpers) {
  struct Case {
    const char* mode;
    const char* name;
    const char* short_name;
    RgbColor color;
  };
  const std::vector<Case> cases{
      {"comm", "通信干扰", "通信", {0.72, 0.52, 1.0}}, {"radar", "雷达干扰", "雷达", {0.35, 0.85, 0.95}},
      {"nav", "导航干扰", "导航", {1.0, 0.74, 0.32}},  {"off", "静默", "静默", {0.6, 0.6, 0.6}},
      {"unknown", "静默", "静默", {0.6, 0.6, 0.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ew().mode_name(c.mode), c.name);
    EXPECT_EQ(ew().mode_short(c.mode), c.short_name);
    const RgbColor color = ew().mode_color(c.mode);
    EXPECT_EQ(color.r, c.color.r);
    EXPECT_EQ(color.g, c.color.g);
    EXPECT_EQ(color.b, c.color.b);
  }
  EXPECT_EQ(std::vector<std::string_view>(ElectronicWarfare::MODE_ORDER.begin(),
                                          ElectronicWarfare::MODE_ORDER.end()),
            (std::vector<std::string_view>{"comm", "radar", "nav", "off"}));
}

// A team number selects that team exactly: asking for 0 leaves out the ally of team 2. Without a
// number all living jammers come back in the order they were placed.
TEST_F(EwTest, LivingJammersByTeamInUnitOrder) {
  Unit& first = put("us_ew", X, Z, 0);
  put("us_tank", X, Z, 0);
  Unit& enemy = put("ru_ew", X, Z, 1);
  Unit& dead = put("us_ew", X, Z, 0);
  dead.dead = true;
  Unit& ally = put("us_ew", X, Z, 2);
  EXPECT_EQ(ew().get_units(), (std::vector<Unit*>{&first, &enemy, &ally}));
  EXPECT_EQ(ew().get_units(0), (std::vector<Unit*>{&first}));
  EXPECT_EQ(game.get_ew_units(1), (std::vector<Unit*>{&enemy}));
  EXPECT_TRUE(ew().is_ew_unit(&first));
  EXPECT_FALSE(ew().is_ew_unit(&dead));
  EXPECT_FALSE(ew().is_ew_unit(nullptr));
}

// Teams 0 and 2 are one side here, so both get the same line with their jammers added up.
TEST_F(EwTest, StatusLineCountsOwnSideJammersAndNamesTheModesJammingIt) {
  EXPECT_EQ(ew().get_status_text(0), "我方干扰：无");
  put_deployed("us_ew", X, Z, 0, "comm");
  put_deployed("us_ew", X + 100, Z, 2, "radar");
  put_deployed("us_ew", X + 200, Z, 0, "comm");
  put_deployed("ru_ew", X + 1000, Z, 1, "nav");
  // Out of reach of every jammer. Team 1 is still shown as jammed, because its own jammer is
  // within range: one affected unit is enough.
  put("ru_inf", X + 9000, Z, 1);
  step();
  EXPECT_EQ(ew().get_status_text(0), "我方干扰：通信×2 雷达×1 · 受扰：导航");
  EXPECT_EQ(ew().get_status_text(2), "我方干扰：通信×2 雷达×1 · 受扰：导航");
  EXPECT_EQ(ew().get_status_text(1), "我方干扰：导航×1 · 受扰：通信/雷达");
}

TEST_F(EwTest, StatusLineNamesJammingOutToTheEdge) {
  put_deployed("ru_ew", X, Z, 1, "comm");
  Unit& own = put("us_tank", X + 1800, Z, 0);  // 0.25 at the edge
  step();
  EXPECT_EQ(ew().get_status_text(0), "我方干扰：无 · 受扰：通信");
  // No step follows, so the line has to be worked out from the positions at the time of the call.
  own.x = X + 1900;
  EXPECT_EQ(ew().get_status_text(0), "我方干扰：无");
}

// Time adds up per emitter: two jammers emitting for 1 s make 2 jam seconds, one in each mode. The
// silent one adds nothing and is not counted as an emitter.
TEST_F(EwTest, StatisticsAddEmitterSecondsPerMode) {
  put_deployed("us_ew", X, Z, 0, "comm");
  put_deployed("us_ew", X, Z, 0, "radar");
  put_deployed("ru_ew", X, Z, 1, "off");
  run(1.0);
  const EwTeamStats attackers = ew().get_team_stats(0);
  EXPECT_NEAR(attackers.jam_seconds, 2.0, 1e-9);
  EXPECT_NEAR(attackers.comm_seconds, 1.0, 1e-9);
  EXPECT_NEAR(attackers.radar_seconds, 1.0, 1e-9);
  EXPECT_EQ(attackers.nav_seconds, 0.0);
  EXPECT_EQ(attackers.emitters, 2);
  EXPECT_EQ(ew().get_team_stats(1).emitters, 0);
  EXPECT_EQ(ew().get_team_stats(1).jam_seconds, 0.0);
  // A team that is not in the battle gets zeros.
  EXPECT_EQ(ew().get_team_stats(9).jam_seconds, 0.0);

  // A new match clears both. ew() looks the object up through game on each call, so it also works
  // if the match replaces it.
  ASSERT_TRUE(game.setup_match(4, "us"));
  EXPECT_EQ(ew().get_team_stats(0).jam_seconds, 0.0);
  EXPECT_TRUE(ew().get_emitters().empty());
}

}  // namespace
}  // namespace quarn
