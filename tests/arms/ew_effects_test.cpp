/*
 * Checks how jamming changes what fire support works out: the range, delay and error of a
 * counter-battery fix, and the delay of a fire request. Each test places units, runs a step so
 * that the jammers start to emit, and then asks support for the result. The expected strengths
 * follow 1 - 0.75 x distance / 1800.
 */
#include <gtest/gtest.h>

#include "ew_fixture.h"

namespace quarn {
namespace {

constexpr double X = 5000.0;
constexpr double Z = 5000.0;

// Real jammers acting on the fire-support rules through its jamming hooks.
class EwEffectsTest : public EwFixture {
 protected:
  Unit& deployed_gun(double x, double z, int team) {
    Unit& gun = put("us_arty", x, z, team);
    gun.deployed = true;
    gun.deploy_t = 5.0;
    gun.rounds = gun.rounds_max = 40;
    return gun;
  }
};

TEST_F(EwEffectsTest, RadarJammingDelaysAndBlursTheCounterBatteryFix) {
  Unit& radar = put_radar(X, Z, 1);
  put_deployed("us_ew", X + 960, Z, 0, "radar");  // 1 - 0.75 x 960 / 1800 = 0.6 at the radar
  // 2000 m from the radar, inside the 2450 m that the jamming leaves it, so the shot is still
  // detected.
  Unit& gun = deployed_gun(X, Z - 2000, 0);
  step();
  ASSERT_NEAR(ew().strength_at(1, radar.x, radar.z, "radar"), 0.6, 1e-9);
  EXPECT_NEAR(support()._radar_range(&radar), 3500 * (1 - 0.5 * 0.6), 1e-6);  // 2450 m

  ASSERT_TRUE(support().request_mission(0, "unit", "", &gun, "HE", "ffe", X, Z - 4000, nullptr).ok);
  double fired_at = -1;
  // step advances the clock before it ticks, so fired_at is the time of the tick that recorded the
  // event. The wait ends after 40 s at the latest.
  for (int i = 0; i < 400 && support().radar_events.empty(); ++i) {
    step();
    fired_at = game.clock;
  }
  ASSERT_EQ(support().radar_events.size(), 1u);
  EXPECT_NEAR(support().radar_events[0].t_detect - fired_at, 2.2 + 2.0 * 0.6, 1e-9);  // 3.4 s
  EXPECT_NEAR(support().radar_events[0].radar_jam, 0.6, 1e-9);

  run(3.4);
  const auto contacts = support().get_cb_contacts(1);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_NEAR(contacts[0].sigma, 13.0 * 1.6, 1e-9);  // 20.8 m
}

// The jammer stands 700 m from the target but about 3080 m from the gun, beyond its 1800 m, so the
// preview has to use the strength at the target. For comm that is 0.708, which lengthens the delay
// by 0.6 x 0.708, about 42 %.
TEST_F(EwEffectsTest, JammingReachesTheFireRequestOnlyFromTheOtherSide) {
  struct Case {
    const char* name;
    int jammer_team;
    const char* mode;
    double comm;
    double nav;
  };
  const double s700 = 1.0 - 0.75 * 700.0 / 1800.0;
  const std::vector<Case> cases{
      {"enemy comm", 1, "comm", s700, 0.0},
      {"enemy nav", 1, "nav", 0.0, s700},
      {"allied comm", 2, "comm", 0.0, 0.0},
      {"enemy silent", 1, "off", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
    Unit& gun = deployed_gun(X, Z, 0);
    put_deployed(c.jammer_team == 1 ? "ru_ew" : "us_ew", X + 3000, Z + 700, c.jammer_team, c.mode);
    step();
    const FirePreview preview = support().preview_at(0, "unit", "", &gun, "HE", "ffe", X + 3000, Z, nullptr);
    ASSERT_TRUE(preview.ok) << preview.error;
    EXPECT_NEAR(preview.comm_jam, c.comm, 1e-9);
    EXPECT_NEAR(preview.nav_jam, c.nav, 1e-9);
    EXPECT_NEAR(preview.delay, preview.delay_base * (1.0 + 0.6 * c.comm), 1e-9);
  }
}

}  // namespace
}  // namespace quarn
