/*
 * Checks who can observe a target, and how a radar turns enemy gun fire first into a warning and
 * then into a located firing point. The tests place units in the fixture's battle, launch missions
 * and step the clock past launch and detection. Jamming is written straight into the shared
 * jamming object, so its effect on range, error and delay can be worked out by hand. The run
 * lengths are tuned to the launch delay, so a change to that delay shifts what they see.
 */
#include <cmath>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "fire_support_fixture.h"

namespace quarn {
namespace {

class FireSupportRadarTest : public FireSupportFixture {
 protected:
  // Sets the deployment state by hand, so a test gets a working radar without running the three
  // seconds that deployment takes.
  Unit& put_radar(const char* type, double x, double z, int team) {
    Unit& radar = put(type, x, z, team);
    radar.deployed = true;
    radar.deploy_t = 3.0;
    return radar;
  }
};

TEST_F(FireSupportRadarTest, ObserverValueByKindAtCloseRange) {
  struct Case {
    const char* type;
    double q;
  };
  // At 100 m the distance costs nothing yet, so the plain value of each type shows. Infantry sees
  // 900 m and its falloff, 1.15 - d / 900, reaches 1 at 135 m.
  const Case cases[] = {{"us_drone", 0.95}, {"us_recon", 0.85}, {"us_sniper", 0.7},
                        {"us_inf", 0.45},   {"us_tank", 0.45},  {"us_arty", 0.35}};
  for (const Case& c : cases) {
    // Without this the better observer of an earlier row would hide the weaker one of the next.
    game.units.clear();
    put(c.type, 10000, 10100, 0);
    const ObserverQuality seen = fs->observer_quality(0, 10000, 10000, nullptr);
    EXPECT_NEAR(seen.q, c.q, 1e-9) << c.type;
  }
}

TEST_F(FireSupportRadarTest, WhoObserves) {
  EXPECT_EQ(fs->observer_quality(0, 10000, 10000, nullptr).q, 0.0);
  EXPECT_EQ(fs->observer_quality(0, 10000, 10000, nullptr).source, "无观察");

  put("us_radar", 10000, 10010, 0);
  put("ru_inf", 10000, 10020, 1);
  EXPECT_EQ(fs->observer_quality(0, 10000, 10000, nullptr).q, 0.0) << "radars and enemies do not observe";

  put("us_inf", 10000, 10500, 2);
  EXPECT_NEAR(fs->observer_quality(0, 10000, 10000, nullptr).q, 0.45 * (1.15 - 500.0 / 900.0), 1e-9)
      << "an allied team observes";

  // The infantry gives 0.45 x 0.594, about 0.27, so the drone must take over both value and
  // source: the best observer counts, not a sum.
  put("us_drone", 10000, 9480, 0);
  const ObserverQuality drone = fs->observer_quality(0, 10000, 10000, nullptr);
  EXPECT_GE(drone.q, 0.5);
  EXPECT_EQ(drone.source, "侦察无人机");

  fs->add_illum(10000, 10000, 420, 22);
  EXPECT_NEAR(fs->observer_quality(2, 10000, 10000, nullptr).q, drone.q, 1e-9)
      << "illumination helps ground observers only, and the drone still leads";
}

TEST_F(FireSupportRadarTest, SmokeBlindsGroundObserversOnly) {
  put("us_recon", 10000, 10400, 0);
  const double clear = fs->observer_quality(0, 10000, 10000, nullptr).q;
  EXPECT_GT(clear, 0.0);
  // The cloud's centre lies on the line between observer and target, 200 m from each.
  game.add_smoke_at(10000, 10200, 120, 30);
  EXPECT_EQ(fs->observer_quality(0, 10000, 10000, nullptr).q, 0.0);
  put("us_drone", 10000, 10400, 0);
  EXPECT_GT(fs->observer_quality(0, 10000, 10000, nullptr).q, 0.5);
}

TEST_F(FireSupportRadarTest, RadarDeploysAfterThreeSecondsAndStopsWhenMoving) {
  Unit& radar = put("us_radar", 10000, 10000, 0);
  run(2.9);
  EXPECT_FALSE(fs->_radar_ready(&radar));
  run(0.1);
  EXPECT_TRUE(fs->_radar_ready(&radar));
  EXPECT_EQ(game.toast_text, "雷达 展开完毕 · 反炮兵探测就绪");
  radar.radar_off = true;
  EXPECT_FALSE(fs->_radar_ready(&radar));
  EXPECT_TRUE(radar.deployed) << "switched off, it keeps its deployment";
  radar.radar_off = false;
  radar.moving = true;
  // Steps the fire-support object alone, so the lost deployment comes from its own handling of the
  // moving flag.
  fs->tick(0.1);
  EXPECT_FALSE(radar.deployed);
  EXPECT_EQ(radar.deploy_t, 0.0);
}

TEST_F(FireSupportRadarTest, EnemyGunFireGivesWarningThenContact) {
  Unit& radar = put_radar("us_radar", 10000, 10000, 0);
  Unit& gun = put_gun("ru_arty", 10900, 10000, 1);
  ASSERT_TRUE(from_gun(gun, "HE", "ffe", 10000, 10600).ok);
  // An unobserved HE gun mission waits 6 x 0.8 x 1.35 = 6.48 s, so this stops just after the first
  // launch: warned, but not yet located.
  run(6.5);
  ASSERT_EQ(fs->get_warnings(0).size(), 1u);
  const RadarWarning warning = fs->get_warnings(0)[0];
  EXPECT_FALSE(warning.delayed);
  EXPECT_EQ(warning.x, 10000.0);
  EXPECT_EQ(fs->get_log(0).back().text,
            fmt::format("雷达告警：敌方炮击来袭 · 预计 {} 秒后落弹",
                        static_cast<long>(std::ceil(warning.impact_t - game.clock))));
  EXPECT_TRUE(fs->get_cb_contacts(0).empty());
  // Without jamming a firing gun is located 2.2 s after its launch.
  run(2.2);
  ASSERT_EQ(fs->get_cb_contacts(0).size(), 1u);
  const CbContact contact = fs->get_cb_contacts(0)[0];
  EXPECT_LT(std::hypot(contact.x - gun.x, contact.z - gun.z), 60.0);
  EXPECT_EQ(contact.sigma, 13.0);
  EXPECT_EQ(contact.source, "雷达");
  EXPECT_EQ(gun.revealed, 0.0);
  EXPECT_EQ(fs->get_team_stats(0).cb_detections, 1);
  EXPECT_EQ(fs->get_team_stats(0).warnings, 1);
  EXPECT_EQ(game.toast_text, "反炮兵雷达：发现敌方火炮发射阵地 · 已标记坐标");
  EXPECT_TRUE(fs->get_log(0).back().text.starts_with("反炮兵雷达定位：敌方火炮发射点 → 坐标 ")) << fs->get_log(0).back().text;

  const FirePreview reply =
      fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe", contact.x, contact.z, nullptr);
  EXPECT_TRUE(reply.cb_bonus);
  // 85 m x 0.78 for firing at a contact x 1.35 for having no observer = 89.505 m.
  EXPECT_NEAR(reply.cep, 85 * 0.78 * 1.35, 1e-9);
  run(14.0);
  EXPECT_TRUE(fs->get_cb_contacts(0).empty()) << "a contact lives 14 s";
  EXPECT_TRUE(fs->_radar_ready(&radar));
}

TEST_F(FireSupportRadarTest, RadarJammingShrinksRangeAndSlowsDetection) {
  Unit& radar = put_radar("us_radar", 10000, 10000, 0);
  jam->strength = {{"radar", 0.6}};
  // Strength 0.6 takes 30 % off the 3500 m. The gun at 3000 m would be in range without jamming,
  // the one at 2000 m still is.
  EXPECT_NEAR(fs->_radar_range(&radar), 2450.0, 1e-9);

  Unit& far_gun = put_gun("ru_arty", 13000, 10000, 1);
  ASSERT_TRUE(from_gun(far_gun, "HE", "ffe", 13000, 12000).ok);
  Unit& near_gun = put_gun("ru_arty", 12000, 10000, 1);
  ASSERT_TRUE(from_gun(near_gun, "HE", "ffe", 12000, 12000).ok);
  run(6.5);
  ASSERT_EQ(fs->radar_events.size(), 1u) << "only the gun inside the jammed range is seen";
  // Detection takes 3.4 s instead of 2.2 s; the tolerance allows for one step of 0.1 s.
  EXPECT_NEAR(fs->radar_events[0].t_detect - game.clock, 2.2 + 2.0 * 0.6, 0.11);
  run(3.4);
  ASSERT_EQ(fs->get_cb_contacts(0).size(), 1u);
  EXPECT_NEAR(fs->get_cb_contacts(0)[0].sigma, 13 * 1.6, 1e-9);
  EXPECT_EQ(game.toast_text, "反炮兵雷达：发现敌方火炮发射阵地 · 已标记坐标（受雷达干扰，定位误差较大）");
  jam->strength.clear();
  EXPECT_EQ(fs->_radar_range(&radar), 3500.0);
}

TEST_F(FireSupportRadarTest, CommunicationsJammingDelaysTheWarning) {
  put_radar("us_radar", 10000, 10000, 0);
  jam->strength = {{"comm", 0.5}};
  set_money(1, 1000);
  ASSERT_TRUE(offmap(1, "ru_tube_bty", "HE", "ffe", 10000, 10600).ok);
  while (!fs->get_missions()[0]->sfx_played) game.tick(0.1);
  ASSERT_EQ(fs->warnings.size(), 1u);
  EXPECT_TRUE(fs->warnings[0].delayed);
  // The stored warning stays hidden from the team until its delay has passed.
  EXPECT_TRUE(fs->get_warnings(0).empty());
  run(1.0);
  EXPECT_EQ(fs->get_warnings(0).size(), 1u);
  // Sizes count bytes, so the difference lands exactly on the start of the suffix although its
  // characters take several bytes each.
  EXPECT_EQ(game.toast_text.substr(game.toast_text.size() - std::string("（通信受扰，预警延迟）").size()),
            "（通信受扰，预警延迟）");
  EXPECT_TRUE(fs->radar_events.empty()) << "an off-map mission is never located";
}

TEST_F(FireSupportRadarTest, SwitchedOffRadarNeitherDetectsNorWarns) {
  put_radar("us_radar", 10000, 10000, 0).radar_off = true;
  Unit& gun = put_gun("ru_arty", 10900, 10000, 1);
  ASSERT_TRUE(from_gun(gun, "HE", "ffe", 10000, 10600).ok);
  // Long enough for the launch at about 6.5 s and the 2.2 s a working radar would need.
  run(12.0);
  EXPECT_TRUE(fs->warnings.empty());
  EXPECT_TRUE(fs->radar_events.empty());
  EXPECT_TRUE(fs->get_cb_contacts(0).empty());
}

}  // namespace
}  // namespace quarn
