/*
 * Checks how units turn, speed up, follow waypoints, stop and free themselves when stuck. The
 * tests add roster types with chosen speeds, place a unit, set its order fields by hand and call
 * _tick_movement directly, so no other part of the battle tick interferes. Expected values come
 * from the elapsed time and the distance to the goal.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace quarn {
namespace {

using testing_grids::Box;

class GameMovementTest : public BattleFixture {
 protected:
  // Adds roster rows before any unit exists (units point into the roster).
  void add_type(const std::string& id, double speed, double fly = 0.0) {
    UnitType type;
    type.id = id;
    type.kind = fly > 0 ? "heli" : "tank";
    type.cat = "veh";
    type.side = "us";
    type.speed = speed;
    type.fly = fly;
    map.roster.push_back(type);
    // The index is rebuilt after the row is added so that spawn_unit can find the new type.
    map.roster_by_id = index_roster(map.roster);
  }

  Unit& place(const std::string& id, double x, double z, double facing = 0.0, int team = 0) {
    Unit* unit = game.spawn_unit(id, x, z, team, facing);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  void SetUp() override {
    BattleFixture::SetUp();
    add_type("slow5", 5);
    add_type("fast10", 10);
    add_type("jet60", 60, 80);
    add_type("stuck0", 0);
    ASSERT_TRUE(game.setup_match(5, "us"));
    game.units.clear();
  }
};

TEST_F(GameMovementTest, TurnRatesFollowSpeedAndTurnRadius) {
  struct Case {
    const char* id;
    double rate;
  };
  for (const Case c : {Case{"slow5", 0.55}, Case{"fast10", 1.0}, Case{"jet60", 2.6}}) {
    game.units.clear();
    Unit& unit = place(c.id, 10000, 10000, 0.0);
    // A goal half a turn away keeps the turn limited by the rate: at 1.0 rad/s a 0.1 s tick gives
    // 0.1 rad. The sign is ignored, as either way round is equally short.
    unit.move_target = GroundPoint{10000, 9000};  // straight behind
    game._tick_movement(0.1);
    EXPECT_NEAR(std::abs(unit.facing), c.rate * 0.1, 1e-9) << c.id;
  }
}

TEST_F(GameMovementTest, SpeedFromTurningArrivalSuppressionAndGroupCap) {
  struct Case {
    const char* name;
    double target_dz, facing, arrive_r, suppress, cap, expected;
  };
  // On an open road the unit covers 10 m/s, twice its roster speed of 5. The slowing zone fits
  // three arrival radii but at least 60 m: 3 x 26 = 78, so 39 m gives half speed, and 3 x 12 = 36
  // is raised to 60, so 30 m gives half speed. Turning around leaves 35 %, suppression 45 % or 70
  // %.
  const Case cases[] = {
      {"open road", 1000, 0.0, 26, 0, 0, 10.0},
      {"turning around crawls", -1000, 0.0, 26, 0, 0, 3.5},
      {"39 m from the end at half speed", 39, 0.0, 26, 0, 0, 5.0},
      {"small radius slows from 60 m", 30, 0.0, 12, 0, 0, 5.0},
      {"suppression 86", 1000, 0.0, 26, 86, 0, 4.5},
      {"suppression 51", 1000, 0.0, 26, 51, 0, 7.0},
      {"group cap", 1000, 0.0, 26, 0, 8.0, 8.0},
  };
  for (const Case& c : cases) {
    game.units.clear();
    Unit& unit = place("slow5", 10000, 10000, c.facing);
    unit.move_target = GroundPoint{10000, 10000 + c.target_dz};
    unit.arrive_r = c.arrive_r;
    unit.suppress = c.suppress;
    unit.group_speed_cap = c.cap;
    // A very short tick keeps distance and heading almost constant, so the step divided by the
    // time is the speed at the start.
    game._tick_movement(0.01);
    const double moved = std::hypot(unit.x - 10000, unit.z - 10000);
    EXPECT_NEAR(moved / 0.01, c.expected, 1e-6) << c.name;
    EXPECT_TRUE(unit.moving) << c.name;
  }
}

TEST_F(GameMovementTest, WaypointsArePassedAndArrivalClearsTheOrder) {
  Unit& unit = place("slow5", 1000, 1000, 0.0);
  unit.path = std::vector<GroundPoint>{{1000, 1005}, {1000, 1100}};
  unit.move_target = GroundPoint{1000, 1100};
  game._tick_movement(0.1);
  EXPECT_EQ(unit.path_i, 1);  // within 7.2 m of the first waypoint: passed without moving
  EXPECT_DOUBLE_EQ(unit.z, 1000.0);
  // Now 10 m short of the last waypoint, which is close enough to count as arrived.
  unit.z = 1090;
  game._tick_movement(0.1);
  EXPECT_FALSE(unit.move_target);
  EXPECT_FALSE(unit.path);
  EXPECT_FALSE(unit.moving);
}

TEST_F(GameMovementTest, HoldDropsTheOrderAndEdgesClamp) {
  Unit& holder = place("slow5", 1000, 1000);
  holder.hold_pos = true;
  holder.move_target = GroundPoint{1000, 2000};
  holder.path = std::vector<GroundPoint>{{1000, 2000}};
  // Already faces along -x, so it runs for 2 s toward a goal beyond the map without turning first
  // and must be held at the 50 m margin.
  Unit& runner = place("fast10", 60, 5000, -std::numbers::pi / 2);
  runner.move_target = GroundPoint{-500, 5000};
  for (int i = 0; i < 20; ++i) game._tick_movement(0.1);
  EXPECT_FALSE(holder.move_target);
  EXPECT_FALSE(holder.path);
  EXPECT_DOUBLE_EQ(holder.z, 1000.0);
  EXPECT_GE(runner.x, 50.0);
}

TEST_F(GameMovementTest, PassengerEndsAtItsVehicleWhateverTheOrder) {
  // The passenger is added before its vehicle. If it simply copied the position on its turn, it
  // would end one step behind, so the copying has to follow the vehicle's move.
  Unit& passenger = place("slow5", 0, 0);
  Unit& vehicle = place("fast10", 3000, 3000);
  passenger.riding = &vehicle;
  vehicle.carry.push_back(&passenger);
  vehicle.move_target = GroundPoint{3000, 4000};
  game._tick_movement(0.5);
  EXPECT_DOUBLE_EQ(passenger.x, vehicle.x);
  EXPECT_DOUBLE_EQ(passenger.z, vehicle.z);
  EXPECT_GT(vehicle.z, 3000.0);
}

TEST_F(GameMovementTest, StuckUnitRepathsAt2_6SThenSidestepsAt7_8S) {
  use_grid({});
  // A type with speed 0 has an order but can never make progress, which is what counts as stuck.
  Unit& unit = place("stuck0", 240, 100);
  game._set_move_target(unit, 240, 400, 26);
  unit.path.reset();  // heading straight at the goal, like a unit whose path ran out
  double t = 0.0;
  auto run_until = [&](double end) {
    // The small tolerance prevents an extra tick when the repeated sum of 0.1 ends just below the
    // target time.
    while (t < end - 1e-9) {
      game._tick_movement(0.1);
      t += 0.1;
    }
  };
  run_until(2.5);
  EXPECT_EQ(unit.stuck_n, 0);
  run_until(2.6);
  EXPECT_EQ(unit.stuck_n, 1);
  ASSERT_TRUE(unit.path);
  EXPECT_EQ(unit.path_i, 0);
  // Progress is judged every 2.6 s, so at 2.6, 5.2 and 7.8 s. The cool-down started at 2.6 s lasts
  // until 5.6 s, which leaves 7.8 s as the next chance to act.
  run_until(5.2);
  EXPECT_EQ(unit.stuck_n, 1);  // the 3 s cool-down is still running
  run_until(7.8);
  EXPECT_EQ(unit.stuck_n, 2);
  ASSERT_TRUE(unit.path);
  const GroundPoint first = unit.path->front();
  EXPECT_NEAR(std::hypot(first.x - unit.x, first.z - unit.z), 24.0, 1e-6);  // the side-step point
  // A quarter turn from the direction to the move target.
  const GroundPoint goal = *unit.move_target;
  // A dot product of zero means the two directions are at right angles.
  EXPECT_NEAR((first.x - unit.x) * (goal.x - unit.x) + (first.z - unit.z) * (goal.z - unit.z), 0.0, 1e-6);
}

TEST_F(GameMovementTest, SidestepBlockedBothWaysGivesUp) {
  // Walls left and right of the unit leave no room for a 24 m side-step.
  use_grid({Box{204, 100, 48, 60, 0, 10}, Box{276, 100, 48, 60, 0, 10}});
  // The goal lies straight along +z, so the side-steps would end at x = 216 and x = 264. The walls
  // cover 180 to 228 and 252 to 300, which blocks both.
  Unit& unit = place("stuck0", 240, 100);
  unit.move_target = GroundPoint{240, 400};
  // Records the present position as the last one judged, so the first 2.6 s, or 26 ticks, already
  // count as no progress and lead to the side-step stage.
  unit.stuck_x = unit.x;
  unit.stuck_z = unit.z;
  unit.stuck_n = 1;  // already re-routed once
  for (int i = 0; i < 26; ++i) game._tick_movement(0.1);
  EXPECT_FALSE(unit.move_target);
  EXPECT_FALSE(unit.moving);
}

}  // namespace
}  // namespace quarn
