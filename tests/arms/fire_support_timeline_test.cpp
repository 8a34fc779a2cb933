/*
 * Follows accepted missions over time, from the wait at the command post through firing and flight
 * to the closing report and the history. A mission launches shells into the battle, their impacts
 * are reported back to it by id, and once it is over it moves from the active list to the history.
 * Other tests cover what happens to rounds on the way, such as dispersion, interception and lost
 * tracking, and the deployment of the guns that fire them. Run lengths follow from delay, round
 * spacing and flight time.
 */
#include <cmath>
#include <cstdint>
#include <functional>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "fire_support_fixture.h"

namespace quarn {
namespace {

class FireSupportTimelineTest : public FireSupportFixture {};

TEST_F(FireSupportTimelineTest, UnobservedMissionRunsThroughItsPhasesAndCloses) {
  const FireRequestResult result = offmap(0, "us_tube_bty", "HE", "ffe", 10700, 12200);
  ASSERT_TRUE(result.ok);
  const FireMission& mission = *result.mission;
  EXPECT_EQ(mission.phase_txt, "指挥所处理");
  // Exactly the unobserved delay of 6 x 1.35 s, so just the first of four rounds is out.
  run(8.1);
  EXPECT_EQ(mission.phase_txt, "射击中");
  EXPECT_EQ(mission.fired, 1);
  EXPECT_EQ(game.shells.size(), 1u);
  EXPECT_EQ(game.shells[0].mission_id, "FS1");
  EXPECT_EQ(game.shells[0].fx_kind, "shell");
  EXPECT_EQ(game.shells[0].tint, "#ffd680");
  EXPECT_NEAR(std::hypot(game.shells[0].to.x - game.shells[0].from.x, game.shells[0].to.z - game.shells[0].from.z),
              2400.0, 1e-6)
      << "an off-map round comes from 2400 m back along the line from the anchor";
  EXPECT_EQ(fs->get_log(0).back().text, "155 榴弹炮连 开火 · 弹道飞行 14 秒");
  // The other three follow at one-second intervals.
  run(3.0);
  EXPECT_EQ(mission.phase_txt, "末弹飞行中");
  EXPECT_EQ(fs->get_team_stats(0).rounds, 4);
  // The flight takes 13.45 s, so the last round lands and the mission closes within this run.
  run(14.0);
  ASSERT_TRUE(fs->get_missions().empty());
  ASSERT_EQ(fs->get_history(0).size(), 1u);
  const FireMission& closed = *fs->get_history(0)[0];
  EXPECT_EQ(closed.state, "done");
  EXPECT_EQ(closed.phase_txt, "完成");
  EXPECT_EQ(closed.impacts, 4);
  EXPECT_FALSE(closed.bda_observed);
  EXPECT_EQ(fs->get_log(0).back().text, "炮击结束 · 无前沿观察，战果未确认");
}

// Long steps let the clock pass the end time while the last rounds are still in the air: the mission
// waits for them, so their hits are in the closing summary.
TEST_F(FireSupportTimelineTest, MissionClosesOnlyAfterEveryRoundResolved) {
  game.ai_states.clear();  // no computer team's missions in the count
  // One hit point each, so that nearly any hit is enough to kill.
  put("ru_inf", 10000, 10000, 1).hp = 1;
  put("ru_inf", 10010, 10000, 1).hp = 1;
  // With an observer the closing line reports hits and kills instead of an unconfirmed result.
  put("us_drone", 10000, 9500, 0).spotted = true;
  ASSERT_TRUE(offmap(0, "us_tube_bty", "HE", "suppress", 10000, 10000).ok);
  const double end = fs->get_missions()[0]->end_t;
  while (game.clock < end) game.tick(10.0);
  ASSERT_EQ(fs->get_missions().size(), 1u) << "rounds launched in the last step are still in flight";
  EXPECT_EQ(fs->get_missions()[0]->phase_txt, "评估战果");
  game.tick(10.0);
  ASSERT_TRUE(fs->get_missions().empty());
  const FireMission& closed = *fs->get_history(0)[0];
  EXPECT_EQ(closed.impacts, 4);
  EXPECT_GT(closed.hits_so_far, 0);
  // The report must carry the same counts as the closed mission, which proves it was written after
  // the last impacts.
  EXPECT_EQ(fs->get_log(0).back().text,
            fmt::format("炮击结束 · 战果：命中 {} / 毁伤 {}", closed.hits_so_far, closed.kills_so_far));
}

TEST_F(FireSupportTimelineTest, ImpactReportsReachClosedMissions) {
  ASSERT_TRUE(offmap(0, "us_tube_bty", "SMOKE", "ffe", 10000, 10000).ok);
  run(40.0);
  ASSERT_EQ(fs->get_history(0).size(), 1u);
  EXPECT_EQ(fs->get_log(0).back().text, "烟幕任务完成");
  EXPECT_FALSE(game.smoke_clouds.empty());
  // A late report still adds its 3 hits and 1 kill, both to the closed mission and to its team's
  // totals.
  fs->notify_impact("FS1", 3, 1);
  EXPECT_EQ(fs->get_history(0)[0]->hits_so_far, 3);
  EXPECT_EQ(fs->get_team_stats(0).kills, 1);
  // No mission has this id, so its numbers are dropped and the team keeps 3 hits.
  fs->notify_impact("FS9", 5, 5);
  fs->notify_impact("", 5, 5);
  EXPECT_EQ(fs->get_team_stats(0).hits, 3);
}

TEST_F(FireSupportTimelineTest, TwentyFirstClosedMissionPushesTheOldestOut) {
  game.ai_states.clear();  // no computer team's missions in the count
  game.war_points = 5000;
  for (int i = 0; i < 21; ++i) {
    // Cooldown and stock are reset each time round; otherwise the second request would already be
    // refused.
    OffmapAsset& battery = *fs->get_asset_by_id(0, "us_tube_bty");
    battery.cooldown = 0;
    battery.stocks["HE"] = 24;
    ASSERT_TRUE(offmap(0, "us_tube_bty", "HE", "ffe", 10000, 10000).ok);
    run(1.0);
  }
  // At about 2460 m from the rally point a mission lasts 8.1 + 3 + 15.5 = 26.6 s, so the last one
  // is closed by then.
  run(30.0);
  EXPECT_TRUE(fs->get_missions().empty());
  ASSERT_EQ(fs->history.size(), 20u);
  EXPECT_EQ(fs->history.front()->id, "FS2");
  const std::vector<const FireMission*> newest = fs->get_history(0, 3);
  ASSERT_EQ(newest.size(), 3u);
  // The history is returned newest first, unlike the radio log.
  EXPECT_EQ(newest[0]->id, "FS21");
  EXPECT_EQ(newest[2]->id, "FS19");
}

TEST_F(FireSupportTimelineTest, DispersionStaysWithinItsLimitAndInsideTheMap) {
  game.war_points = 100000;
  for (int i = 0; i < 12; ++i) {
    OffmapAsset& battery = *fs->get_asset_by_id(0, "us_rocket_bty");
    battery.cooldown = 0;
    battery.stocks["AREA"] = 8;
    // Odd missions aim at x = 5, outside the 20 m margin, to force the limit at the map's edge.
    ASSERT_TRUE(offmap(0, "us_rocket_bty", "AREA", "ffe", i % 2 ? 5 : 9000, 9000).ok);
  }
  run(12.0);
  // 12 missions of 6 rounds: all are launched and none has landed yet, so every aim point can
  // still be read.
  ASSERT_EQ(game.shells.size(), 72u);
  for (const Shell& shell : game.shells) {
    EXPECT_GE(shell.to.x, 20.0);
    EXPECT_LE(shell.to.x, game.map_size - 20.0);
    EXPECT_EQ(shell.fx_kind, "rocket");
    // Skips the rounds aimed at the edge. The limit below is 195.5 + 453.6 = 649.1 m, so they stay
    // under x = 1000 and the others stay well above it.
    if (shell.to.x < 1000) continue;
    // Aim 9000,9000, sheaf within 230 x 0.85 m, error within 2.8 x the radius.
    EXPECT_LE(std::hypot(shell.to.x - 9000, shell.to.z - 9000), 230 * 0.85 + 2.8 * 120 * 1.35 + 1e-6);
  }
}

TEST_F(FireSupportTimelineTest, AirDefenceInterceptsSomeMissilesAndNeverShells) {
  Unit& aa = put("ru_aa", 10000, 10500, 1);
  aa.rounds = 100;
  const MunitionDef& missile = *fs->_def_of("MISSILE");
  int intercepted = 0;
  for (int i = 0; i < 45; ++i) intercepted += fs->_roll_intercept(0, missile, 10000, 10000).intercepted ? 1 : 0;
  EXPECT_GT(intercepted, 0);
  EXPECT_LT(intercepted, 45);
  // Only a successful interception costs ammunition, half a round each. Even 45 of them would use
  // 22.5 of the 100 rounds, so the unit cannot run dry during the loop.
  EXPECT_DOUBLE_EQ(aa.rounds, 100 - 0.5 * intercepted);

  const Rng before = game.rng;
  EXPECT_FALSE(fs->_roll_intercept(0, *fs->_def_of("HE"), 10000, 10000).intercepted);
  EXPECT_EQ(game.rng.state(), before.state()) << "a round that cannot be intercepted draws nothing";

  struct Case {
    const char* name;
    std::function<void(Unit&)> spoil;
  };
  // Each row spoils one condition for intercepting: the reach is 2200 m, and team 2 is allied with
  // the team that fires.
  const Case cases[] = {{"suppressed", [](Unit& u) { u.suppress = 70; }},
                        {"empty", [](Unit& u) { u.rounds = 0; }},
                        {"out of reach", [](Unit& u) { u.z = 10000 + 2201; }},
                        {"friendly", [](Unit& u) { u.team = 2; }}};
  for (const Case& c : cases) {
    // The copy is put back after the row, so the next one starts from a unit that can intercept.
    Unit copy = aa;
    c.spoil(aa);
    // At a chance of 0.5, twenty misses in a row would happen by luck about once in a million
    // times.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(fs->_roll_intercept(0, missile, 10000, 10000).intercepted) << c.name;
    aa = copy;
  }
}

// A missile against one air-defence unit is lost with chance 0.5: some seed among the first few
// shoots it down.
TEST_F(FireSupportTimelineTest, FullyInterceptedMissionClosesWithTheNote) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    // A new match also empties the history, so its first entry below belongs to this seed.
    ASSERT_TRUE(game.setup_match(seed, "us"));
    game.units.clear();
    put("us_truck", 200, 200, 0);
    Unit& aa = put("ru_aa", 10000, 10500, 1);
    aa.rounds = 100;
    // No other enemy unit is placed, so this one must survive a missile that gets through.
    aa.hp = 1e9;
    game.start_fight();
    ASSERT_TRUE(offmap(0, "us_missile", "MISSILE", "precision", 10000, 10000).ok);
    run(60.0);
    ASSERT_EQ(fs->get_history(0).size(), 1u);
    const FireMission& closed = *fs->get_history(0)[0];
    // The missile got through with this seed; try the next.
    if (closed.intercepted_count == 0) continue;
    EXPECT_EQ(closed.intercepted_count, 1);
    EXPECT_EQ(closed.impacts, 0);
    EXPECT_EQ(fs->get_team_stats(0).intercepted, 1);
    EXPECT_EQ(aa.rounds, 99.5);
    EXPECT_EQ(fs->get_log(0).back().text, "炮击结束 · 1 发被拦截 · 无前沿观察，战果未确认");
    return;
  }
  FAIL() << "no seed intercepted the missile";
}

TEST_F(FireSupportTimelineTest, GuidedRoundsUnderNavigationJammingKeepTheFirstAim) {
  Unit& enemy = put("ru_tank", 10000, 10000, 1);
  put("us_drone", 10000, 9400, 0);
  jam->strength = {{"nav", 0.6}};
  ASSERT_TRUE(offmap(0, "us_tube_bty", "GUIDED", "precision", 10000, 10000, &enemy).ok);
  // Moves the target after the request: tracking rounds would follow it, these must not.
  enemy.x += 260;
  enemy.hold_pos = true;
  run(9.0);
  const FireMission& mission = *fs->get_missions()[0];
  EXPECT_TRUE(mission.nav_tracking_lost);
  ASSERT_FALSE(game.shells.empty());
  // 2.8 x 6.93 + 8 is about 27.4 m, far less than the 260 m the target moved, so a round that
  // followed it would fail here.
  EXPECT_LT(std::hypot(game.shells[0].to.x - 10000, game.shells[0].to.z - 10000), 2.8 * 6 * 0.75 * 1.54 + 8 + 1e-6);
}

TEST_F(FireSupportTimelineTest, GunsDeployAfterStandingStill) {
  struct Case {
    const char* type;
    double needed;
  };
  for (const Case& c : {Case{"us_arty", 5.0}, Case{"us_mlrs", 4.0}}) {
    Unit& gun = put(c.type, 9000, 11000, 0);
    // Stops one step short of the needed time, so the next step alone must complete the
    // deployment.
    run(c.needed - 0.1);
    EXPECT_FALSE(gun.deployed) << c.type;
    run(0.1);
    EXPECT_TRUE(gun.deployed) << c.type;
    EXPECT_EQ(game.toast_text, "火炮 已展开，可接受火力任务");
    gun.moving = true;
    // Moving throws away all progress at once, not just the deployed flag.
    fs->tick(0.1);
    EXPECT_FALSE(gun.deployed);
    EXPECT_EQ(gun.deploy_t, 0.0);
    gun.dead = true;
  }
}

TEST_F(FireSupportTimelineTest, UnitAssetsListOnlyFreeGuns) {
  Unit& ready = put_gun("us_arty", 9000, 11000, 0);
  Unit& fresh = put("us_arty", 9100, 11000, 0);
  // Half of the 5 s a tube gun needs, hence the share of 0.5 below.
  fresh.deploy_t = 2.5;
  Unit& low = put_gun("us_arty", 9200, 11000, 0);
  // Less than one whole round: the gun stays on the list but is not ready.
  low.rounds = 0.5;
  // This and the next three must be left out: a garrisoned gun, a carried one, one of an allied
  // team, and a tank.
  put("us_arty", 9300, 11000, 0).garrison = Garrison{};
  put("us_arty", 9400, 11000, 0).riding = &ready;
  put("us_arty", 9500, 11000, 2);
  put("us_tank", 9600, 11000, 0);
  const std::vector<UnitAsset> assets = fs->get_unit_assets(0);
  ASSERT_EQ(assets.size(), 3u);
  // The list keeps the order in which the guns were placed.
  EXPECT_EQ(assets[0].unit, &ready);
  EXPECT_TRUE(assets[0].ready);
  EXPECT_EQ(assets[0].range, 6000.0);
  EXPECT_EQ(assets[0].kind, "tube");
  EXPECT_EQ(assets[1].unit, &fresh);
  EXPECT_FALSE(assets[1].ready);
  EXPECT_DOUBLE_EQ(assets[1].deploy_pct, 0.5);
  EXPECT_EQ(assets[2].unit, &low);
  EXPECT_FALSE(assets[2].ready);
}

}  // namespace
}  // namespace quarn
