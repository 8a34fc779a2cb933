/*
 * Checks how aircraft move once launched: fuel, steering, orders, circling and the way home. Most
 * tests drive the air tick through step(), while the steering tests call the steering functions
 * directly to isolate the geometry. An aircraft that gets home or crashes is removed, so the tests
 * keep a copy of its id and look it up afterwards.
 */
#include <cmath>
#include <numbers>

#include "air_fixture.h"

namespace quarn {

namespace {

using AirFlightTest = AirFixture;

TEST_F(AirFlightTest, TurnsForHomeAtTwentySecondsOfFuelAndCrashesShortOfTheExit) {
  Aircraft& craft = sortie(0, "us_a10", "cas", 10000, 10000);
  const std::string id = craft.id;
  // Fuel is counted in seconds: 95 - 749 x 0.1 = 20.1 still flies on, and the next tick reaches
  // 20.0 and turns home.
  for (int i = 0; i < 749; ++i) step();
  EXPECT_EQ(craft.state, "ingress");
  step();
  EXPECT_NEAR(craft.fuel, 20.0, 1e-6);
  EXPECT_EQ(craft.state, "rtb");
  // Pushed far from its exit, it cannot make it home on what is left.
  craft.x = craft.exit.x + 8000;
  step();
  // The way home is flown 12 percent above cruise, at 117.6 m a second. The 20 s left cover about
  // 2350 m of the 8000 m to the exit, so the fuel must run out first.
  EXPECT_DOUBLE_EQ(craft.speed, 105 * 1.12);
  for (int i = 0; i < 200 && air().aircraft_by_id(id); ++i) step();
  EXPECT_EQ(air().aircraft_by_id(id), nullptr);
  EXPECT_EQ(air().get_stats(0).crash, 1);
  EXPECT_EQ(air().fleet_entry(0, "us_a10")->lost, 1);
  ASSERT_FALSE(game.floaters.empty());
  EXPECT_EQ(game.floaters.back().text, "燃油耗尽坠毁");
}

TEST_F(AirFlightTest, SteeringTurnsTheShorterWayByAtMostTurnTimesDt) {
  struct Case {
    double heading, target_bearing, expected_change;
  };
  // A turn of 0.62 radians a second allows 0.062 in 0.1 s; the 0.03 case needs less and stops on
  // the bearing. From 3.0 to -3.0 the short way is +0.283 across the half circle, so the heading
  // rises although the target number is lower.
  const Case cases[] = {{0.0, 1.0, 0.062}, {0.0, -1.0, -0.062}, {0.0, 0.03, 0.03}, {3.0, -3.0, 0.062}};
  for (const Case& c : cases) {
    Aircraft craft;
    craft.turn = 0.62;
    craft.cruise = 180;
    craft.heading = c.heading;
    air()._steer_move(craft, std::sin(c.target_bearing) * 5000, std::cos(c.target_bearing) * 5000, 0.1);
    EXPECT_NEAR(craft.heading - c.heading, c.expected_change, 1e-9) << c.heading << " " << c.target_bearing;
  }
}

TEST_F(AirFlightTest, OrdersAndTheReturnHome) {
  Aircraft& craft = sortie(0, "us_a10", "cas");
  const std::string id = craft.id;
  EXPECT_TRUE(air().order_rtb(id));
  EXPECT_EQ(craft.state, "rtb");
  // Repeating the order is accepted, and a later move order calls the aircraft back from its way
  // home.
  EXPECT_TRUE(air().order_rtb(id));
  EXPECT_TRUE(air().order_move(id, 5, 7000));
  EXPECT_EQ(craft.state, "ingress");
  EXPECT_DOUBLE_EQ(craft.aim.x, 60);
  craft.state = "rtb";
  // Being 100 m from the exit is close enough to count as home on the next tick.
  craft.x = craft.exit.x + 100;
  craft.z = craft.exit.z;
  game.clock = 50;
  step();
  EXPECT_EQ(air().aircraft_by_id(id), nullptr);
  EXPECT_EQ(air().selected_id(), "");
  EXPECT_EQ(air().get_stats(0).returns, 1);
  EXPECT_NEAR(air().rearm_eta(0, "us_a10"), 30.0, 1e-9);
  EXPECT_FALSE(air().order_move(id, 0, 0));
  EXPECT_FALSE(air().order_rtb("AIR99"));
}

TEST_F(AirFlightTest, OnlyCommandableAircraftCanBeSelected) {
  game.player_team = 0;
  const std::string enemy = sortie(1, "ru_su25", "cas").id;
  EXPECT_FALSE(air().select(enemy));
  const std::string own = sortie(0, "us_a10", "cas").id;
  // The launch has already selected the aircraft, so the selection is cleared to make select() do
  // the work.
  air().deselect();
  EXPECT_TRUE(air().select(own));
}

TEST_F(AirFlightTest, EachMissionCirclesItsAimAtItsOwnRadius) {
  struct Case {
    const char* type;
    const char* loadout;
    double radius;
  };
  // Radius max(floor, cruise / turn x factor): strike 1.35, patrol 1.5, radar hunting 1.6.
  const Case cases[] = {{"us_a10", "cas", 105 / 0.85 * 1.35}, {"us_f35", "cap", 180 / 0.62 * 1.5},
                        {"us_f35", "sead", 180 / 0.62 * 1.6}};
  for (const Case& c : cases) {
    Aircraft& craft = sortie(0, c.type, c.loadout, 10000, 10000);
    craft.x = 10000;
    craft.z = 10000 - 300;
    double nearest = 1e9;
    double farthest = 0;
    for (int i = 0; i < 600; ++i) {
      air()._steer_mission(craft, 0.1);
      // The first 30 s let the aircraft settle from its start 300 m off the aim; only the second
      // 30 s are measured. For us_a10 the radius is about 167 m, so the limits are roughly 83 m
      // and 267 m.
      if (i < 300) continue;
      const double d = std::hypot(craft.x - 10000, craft.z - 10000);
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
    EXPECT_GT(nearest, 0.5 * c.radius) << c.loadout;
    EXPECT_LT(farthest, 1.6 * c.radius) << c.loadout;
    air()._destroy_aircraft(craft, "shot");
  }
}

// The fuel staying at 95 shows that a tick in the deploy phase leaves the aircraft untouched.
TEST_F(AirFlightTest, NothingMovesOutsideTheFight) {
  Aircraft& craft = sortie(0, "us_a10", "cas");
  game.phase = BattlePhase::deploy;
  step();
  EXPECT_DOUBLE_EQ(craft.fuel, 95.0);
}

}  // namespace

}  // namespace quarn
