/*
 * Gives move, hold, stop and tap orders to units of a battle built from a fixed seed and checks
 * the state they leave behind. The move tests set the selected flag directly, order one point,
 * then read each unit's target, arrival radius and speed cap. Taps depend on a clock that the test
 * advances by hand, while hold and stop take an explicit unit list instead of the selection. In an
 * online match the same calls put commands in an outbox and leave the units as they were. The grid
 * tests add buildings, which shift a target or leave a unit without a path.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace quarn {
namespace {

class GameSelectionTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(31, "us"));
  }
  // The type must be in the roster, because the spawned pointer is dereferenced for the return.
  // Tests keep these references across later spawns, so they rely on game.units not moving its
  // elements when it grows.
  Unit& add(const char* type, double x, double z, int team = 0) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
};

TEST_F(GameSelectionTest, SevenMoversTakeRingSlotsAndStaggeredRadii) {
  // The returned count of 7 holds only if no unit from the set-up is still selected.
  game.clear_selection();
  std::vector<Unit*> movers;
  for (int i = 0; i < 7; ++i) {
    movers.push_back(&add("us_tank", 4000 + 20 * i, 4000));
    movers.back()->selected = true;
  }
  ASSERT_EQ(game.order_move_selected(6000, 7000), 7);
  // The radius is 26 + 12 * (i mod 5), so the sixth unit starts again at 26.
  const double radii[] = {26, 38, 50, 62, 74, 26, 38};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Unit& mover = *movers[static_cast<std::size_t>(i)];
    ASSERT_TRUE(mover.move_target);
    // Sine goes to x and cosine to z, so angle 0 points along +z. The first unit takes the ordered
    // point itself; unit 1 of 7 has angle 0.898 and lands near (6007.8, 7006.2).
    const double angle = i / 7.0 * 2 * std::numbers::pi;
    const double ring = i == 0 ? 0 : 10;
    EXPECT_NEAR(mover.move_target->x, 6000 + std::sin(angle) * ring, 1e-9);
    EXPECT_NEAR(mover.move_target->z, 7000 + std::cos(angle) * ring, 1e-9);
    EXPECT_DOUBLE_EQ(mover.arrive_r, radii[i]);
    // Twice the tank's speed of 8, since all seven are of one type.
    EXPECT_DOUBLE_EQ(mover.group_speed_cap, 16);
    ASSERT_TRUE(mover.path);
  }
  // One order for seven units leaves one mark and counts once.
  ASSERT_EQ(game.move_marks.size(), 1u);
  EXPECT_DOUBLE_EQ(game.move_marks[0].life, 2);
  EXPECT_EQ(game.tut_move_orders, 1);
}

TEST_F(GameSelectionTest, SpeedCapIsTwiceTheSlowestForAGroupOnly) {
  game.clear_selection();
  Unit& tank = add("us_tank", 4000, 4000);
  Unit& infantry = add("us_inf", 4020, 4000);
  Unit& no_speed = add("us_truck", 4040, 4000);
  tank.selected = true;
  game.order_move_selected(5000, 5000);
  // A cap of 0 means no cap: a unit ordered alone is not slowed.
  EXPECT_DOUBLE_EQ(tank.group_speed_cap, 0);
  infantry.selected = true;
  game.order_move_selected(5000, 5000);
  EXPECT_DOUBLE_EQ(tank.group_speed_cap, 6);
  EXPECT_DOUBLE_EQ(infantry.group_speed_cap, 6);
  infantry.selected = false;
  no_speed.selected = true;  // a type without speed counts 5
  game.order_move_selected(5000, 5000);
  EXPECT_DOUBLE_EQ(tank.group_speed_cap, 10);
}

TEST_F(GameSelectionTest, PointAndSlotsStayFiftyMetresInside) {
  game.clear_selection();
  Unit& first = add("us_tank", 300, 19000);
  Unit& second = add("us_tank", 320, 19000);
  first.selected = second.selected = true;
  // The slots are clamped as well as the point. With two units the second slot has angle pi, so it
  // lies at z = 50 - 10 = 40 and is raised to 50; its x carries the rounding of sin(pi), hence the
  // tolerance.
  game.order_move_selected(10, 5);
  EXPECT_DOUBLE_EQ(first.move_target->x, 50);
  EXPECT_DOUBLE_EQ(first.move_target->z, 50);
  EXPECT_NEAR(second.move_target->x, 50, 1e-9);
  EXPECT_DOUBLE_EQ(second.move_target->z, 50);  // its slot lies 10 m further south
  EXPECT_DOUBLE_EQ(game.move_marks.back().x, 50);
  EXPECT_DOUBLE_EQ(game.move_marks.back().z, 50);
}

TEST_F(GameSelectionTest, OnlyFreeCommandableUnitsMove) {
  game.clear_selection();
  Unit& free = add("us_tank", 4000, 4000);
  Unit& holding = add("us_tank", 4020, 4000);
  Unit& garrisoned = add("us_inf", 4040, 4000);
  Unit& passenger = add("us_inf", 4060, 4000);
  Unit& enemy = add("ru_tank", 4080, 4000, 1);
  Unit& ally = add("us_tank", 4100, 4000, 2);
  holding.hold_pos = true;
  // An engaged garrison counts even though its building pointer is null.
  garrisoned.garrison = Garrison{nullptr, 0};
  passenger.riding = &free;
  // Setting the flag directly bypasses the selection rules, so it is the order itself that must
  // leave five of these six out.
  for (Unit* unit : {&free, &holding, &garrisoned, &passenger, &enemy, &ally}) unit->selected = true;
  EXPECT_EQ(game.order_move_selected(5000, 5000), 1);
  EXPECT_TRUE(free.move_target);
  for (Unit* unit : {&holding, &garrisoned, &passenger, &enemy, &ally}) EXPECT_FALSE(unit->move_target);
  game.clear_selection();
  EXPECT_EQ(game.order_move_selected(5000, 5000), 0);
}

TEST_F(GameSelectionTest, DoubleTapSelectsTheWholeTypeWithinSixTenths) {
  Unit& tank_a = game.units[0];
  Unit& tank_b = add("us_tank", 4000, 4000);
  Unit& enemy_tank = add("ru_tank", 4100, 4000, 1);
  game.tap_unit(&tank_a);
  EXPECT_TRUE(tank_a.selected);
  // The second tap lands on another tank: a double tap compares the type, not the unit.
  now += 0.5;
  game.tap_unit(&tank_b);
  EXPECT_TRUE(tank_a.selected);
  EXPECT_TRUE(tank_b.selected);
  EXPECT_EQ(game.units[1].selected, false);  // infantry stays out
  // This is 0.2 s after the second tap but 0.7 s after the first. A single selection shows that a
  // completed double tap does not serve as the first tap of a new pair.
  now += 0.2;
  game.tap_unit(&tank_b);
  EXPECT_FALSE(tank_a.selected);
  EXPECT_TRUE(tank_b.selected);
  now += 0.7;
  game.tap_unit(&tank_a);
  EXPECT_FALSE(tank_b.selected);  // too slow for a double tap
  game.tap_unit(&enemy_tank);
  now += 0.1;
  game.tap_unit(&enemy_tank);
  EXPECT_TRUE(enemy_tank.selected);
  EXPECT_FALSE(tank_a.selected);
  EXPECT_EQ(game.select_all_of_type("ru_tank"), 0);
  tank_b.dead = true;
  game.tap_unit(&tank_b);
  EXPECT_FALSE(tank_b.selected);
}

TEST_F(GameSelectionTest, HoldStopsAndStopKeepsHold) {
  Unit& tank = game.units[0];
  tank.selected = true;
  game.order_move_selected(9500, 12000);
  ASSERT_TRUE(tank.move_target);
  // No tick runs here, so the flag is set by hand to show that hold clears it.
  tank.moving = true;
  EXPECT_EQ(game.set_units_hold({&tank, &game.units[8], nullptr}, true), 1);  // the enemy and null are skipped
  EXPECT_TRUE(tank.hold_pos);
  EXPECT_FALSE(tank.move_target);
  EXPECT_FALSE(tank.path);
  EXPECT_FALSE(tank.moving);
  EXPECT_EQ(game.stop_units({&tank}), 1);
  EXPECT_TRUE(tank.hold_pos);
  EXPECT_EQ(game.set_units_hold({&tank}, false), 1);
  EXPECT_FALSE(tank.hold_pos);
  EXPECT_FALSE(tank.move_target);  // hold off starts nothing
}

TEST_F(GameSelectionTest, OnlineOrdersAreQueuedNotApplied) {
  OnlineMatchConfig cfg;
  cfg.seed = 3;
  cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}};
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  // These references are taken after the second set-up because set-up rebuilds the unit list.
  Unit& tank = game.units[0];
  Unit& infantry = game.units[1];
  tank.selected = infantry.selected = true;
  EXPECT_EQ(game.order_move_selected(19990, 5), 2);
  EXPECT_FALSE(tank.move_target);
  EXPECT_EQ(game.set_units_hold({&tank}, true), 1);
  EXPECT_FALSE(tank.hold_pos);
  EXPECT_EQ(game.stop_units({&game.units[8]}), 0);  // an enemy: nothing to queue
  const auto& queued = game.online_local_outbox.at(4);
  ASSERT_EQ(queued.size(), 2u);
  // The point is clamped before it is queued (19990 becomes 19950, 5 becomes 50), and units are
  // named by nid. The comparison is on the exact text, so key order and number format count too.
  EXPECT_EQ(queued[0].dump(), R"({"a":"move","u":[1,2],"x":19950.0,"z":50.0})");
  EXPECT_EQ(queued[1].dump(), R"({"a":"hold","on":true,"u":[1]})");
  ASSERT_EQ(game.move_marks.size(), 1u);
  EXPECT_EQ(game.tut_move_orders, 0);
}

TEST_F(GameSelectionTest, WrapAngle) {
  const double pi = std::numbers::pi;
  for (auto [in, out] : {std::pair{0.0, 0.0}, {3 * pi / 2, -pi / 2}, {-3 * pi / 2, pi / 2}, {7 * pi, pi}}) {
    // 7 pi may come out as pi or -pi depending on rounding, and both are the same heading;
    // magnitude and cosine accept either.
    EXPECT_NEAR(std::abs(Game::_wrap_angle(in)), std::abs(out), 1e-12) << in;
    EXPECT_NEAR(std::cos(Game::_wrap_angle(in)), std::cos(out), 1e-12) << in;
  }
}

// With grids: targets move to free, reachable ground; a unit with no way there gets no order.
class GameSelectionGridTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    use_grid({testing_grids::cells_box(10, 10, 14, 14)});  // a solid block
    ASSERT_TRUE(game.setup_match(41, "us"));
  }
};

TEST_F(GameSelectionGridTest, TargetsInBuildingsMoveToFreeReachableGround) {
  game.clear_selection();
  Unit* tank = game.spawn_unit("us_tank", 60, 60, 0);
  Unit* infantry = game.spawn_unit("us_inf", 80, 60, 0);
  ASSERT_TRUE(tank && infantry);
  tank->selected = infantry->selected = true;
  EXPECT_EQ(game.order_move_selected(150, 150), 2);  // the middle of the solid block
  for (const Unit* unit : {tank, infantry}) {
    ASSERT_TRUE(unit->move_target);
    EXPECT_EQ(grid.find(unit->move_target->x, unit->move_target->z), nullptr);
    EXPECT_TRUE(grid.in_main_component(unit->move_target->x, unit->move_target->z));
    EXPECT_DOUBLE_EQ(unit->group_speed_cap, 6);
  }
}

TEST_F(GameSelectionGridTest, NoPathDropsTheOrderAndTheCap) {
  Unit* tank = game.spawn_unit("us_tank", 60, 60, 0);
  ASSERT_NE(tank, nullptr);
  // With this grid in place the target is dropped for want of a path, not because of the unit's
  // state. The cap is set to 4 first so that its reset to 0 can be seen.
  CoverGrid unbuilt;  // finds no path anywhere
  game.cover = &unbuilt;
  tank->group_speed_cap = 4;
  game._set_move_target(*tank, 300, 300, 26);
  EXPECT_FALSE(tank->move_target);
  EXPECT_FALSE(tank->path);
  EXPECT_DOUBLE_EQ(tank->group_speed_cap, 0);
}

}  // namespace
}  // namespace quarn
