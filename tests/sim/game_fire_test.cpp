/*
 * Tests the rules of shooting: ammunition, weapon choice, target acquisition, damage floaters,
 * kills and promotions. The fixture adds its own unit types to the roster, so ranges, damage and
 * armour are round numbers fixed here and not taken from game data. Most tests then call _fire,
 * _kill, _acquire or _pick_weapon directly, without ticking, and read the result from the units
 * and the game's counters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "sim/ranks.h"

namespace quarn {
namespace {

using testing_grids::Box;

// Battles on an open map with roster rows made for the fire rules.
class GameFireTest : public BattleFixture {
 protected:
  // The index is rebuilt after each new row so that the type can be found by id. Every row has
  // side "us", yet tests use them for both sides: allegiance comes from the team given to put.
  void add_type(const std::string& id, const std::string& kind, const std::string& arch, Weapon wpn,
                std::optional<Weapon> wpn2 = std::nullopt, double armour = 0.0, double fly = 0.0) {
    UnitType type;
    type.id = id;
    type.kind = kind;
    type.arch = arch;
    type.cat = "veh";
    type.side = "us";
    type.armor = armour;
    type.fly = fly;
    type.hp = 100;
    type.wpn = std::move(wpn);
    type.wpn2 = std::move(wpn2);
    map.roster.push_back(type);
    map.roster_by_id = index_roster(map.roster);
  }

  static Weapon weapon(const std::string& kind, double range, double acc = 1.0, double dmg = 10, double pen = 0) {
    Weapon w;
    w.kind = kind;
    w.range = range;
    w.acc = acc;
    w.dmg = dmg;
    w.pen = pen;
    w.rof = 1.0;
    return w;
  }

  void SetUp() override {
    BattleFixture::SetUp();
    add_type("t_mg", "inf", "inf", weapon("mg", 600));
    add_type("t_squad", "inf", "inf", weapon("mg", 600), weapon("atgm", 500, 1.0, 50, 200));
    add_type("t_tank", "tank", "tank", weapon("cannon", 1500, 1.0, 40, 300), std::nullopt, 100);
    add_type("t_truck", "apc", "apc", weapon("mg", 10));
    add_type("t_aa", "aa", "aa", weapon("aa", 2000));
    add_type("t_heli", "heli", "heli", weapon("rocket", 10), std::nullopt, 5, 60);
    // With a range of 1 m this type cannot shoot back at the distances used here, which makes it a
    // passive victim.
    add_type("t_target", "inf", "inf", weapon("mg", 1));
    ASSERT_TRUE(game.setup_match(11, "us"));
    // Removes the units that setup_match placed, so that a test's own units are the only possible
    // targets and shooters.
    game.units.clear();
    game.start_fight();
  }

  // Tests hold these references while they spawn more units, so they depend on units not moving in
  // memory.
  Unit& put(const std::string& id, double x, double z, int team) {
    Unit* unit = game.spawn_unit(id, x, z, team, 0.0);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
};

TEST_F(GameFireTest, MachineGunSpendsEightRoundsAShot) {
  Unit& gunner = put("t_mg", 1000, 1000, 0);
  Unit& target = put("t_target", 1000, 1100, 1);
  target.hp = 1e9;
  target.max_hp = 1e9;
  ASSERT_DOUBLE_EQ(gunner.rounds, 60.0);
  int shots = 0;
  // 60 rounds at 8 a shot allow seven full shots (56) and one with the last 4. The remaining four
  // calls find the weapon empty and must not count as shots.
  for (int i = 0; i < 12; ++i) {
    const long long before = game.stat_shots;
    game._fire(gunner, target);
    shots += static_cast<int>(game.stat_shots - before);
  }
  EXPECT_EQ(shots, 8);  // the eighth takes the last 4
  EXPECT_DOUBLE_EQ(gunner.rounds, 0.0);
  EXPECT_EQ(game._pick_weapon(gunner, target).w, nullptr);
}

TEST_F(GameFireTest, WeaponChoiceBySecondaryFirstAgainstArmour) {
  Unit& squad = put("t_squad", 1000, 1000, 0);
  Unit& tank = put("t_tank", 1000, 1400, 1);
  Unit& soldier = put("t_target", 1000, 1400, 1);
  EXPECT_EQ(game._pick_weapon(squad, tank).slot, 2);
  EXPECT_EQ(game._pick_weapon(squad, soldier).slot, 1);
  tank.z = 1550;  // beyond the anti-tank weapon's 500 m, inside the rifle's 600 m
  EXPECT_EQ(game._pick_weapon(squad, tank).slot, 1);
  // With both weapons empty the choice is slot 0, which stands for no weapon.
  squad.rounds = 0;
  squad.rounds2 = 0;
  EXPECT_EQ(game._pick_weapon(squad, tank).slot, 0);
}

TEST_F(GameFireTest, AcquisitionNearestFirstEarlierOnTiesAndAirDefenceIgnoresFliers) {
  Unit& gunner = put("t_mg", 1000, 1000, 0);
  Unit& first = put("t_target", 1000, 1300, 1);
  put("t_target", 1300, 1000, 1);  // the same distance, later in the list
  EXPECT_EQ(game._acquire(gunner), &first);

  Unit& aa = put("t_aa", 5000, 5000, 1);
  // At 500 m the flier is well within the 2000 m range, so the null result comes from its flying
  // and not from distance.
  put("t_heli", 5000, 5500, 0);
  EXPECT_EQ(game._acquire(aa), nullptr);
  // About 510 m from the flier, inside the 600 m machine gun range.
  Unit& squad = put("t_squad", 5100, 5000, 1);
  EXPECT_NE(game._acquire(squad), nullptr);  // infantry takes on fliers (and wastes rounds on them)
}

TEST_F(GameFireTest, FloaterTextsAndColours) {
  Unit& target = put("t_target", 1000, 1000, 1);
  struct Case {
    std::optional<std::string> sector, outcome;
    bool blocked;
    int dmg;
    const char* text;
    const char* color;
  };
  // Front and pen add no words. Blocked takes precedence over the outcome: the last row is also a
  // bounce, but reads 无效 instead of 未穿.
  const Case cases[] = {
      {"side", "bounce", false, 3, "-3 侧 未穿", "#93a0aa"},
      {"rear", "partial", false, 12, "-12 尾 半穿", "#ffa04a"},
      {"front", "pen", false, 40, "-40", "#ffd060"},
      {std::nullopt, "bounce", true, 0, "-0 无效", "#93a0aa"},
  };
  for (const Case& c : cases) {
    game.floaters.clear();
    ShotResult r;
    r.hit = true;
    r.sector = c.sector;
    r.outcome = c.outcome;
    r.blocked = c.blocked;
    r.dmg = c.dmg;
    game._pop_damage(target, r);
    ASSERT_EQ(game.floaters.size(), 1u);
    EXPECT_EQ(game.floaters[0].text, c.text);
    EXPECT_EQ(game.floaters[0].color, c.color);
  }
}

TEST_F(GameFireTest, KillsPromoteAtTwoAndFive) {
  Unit& killer = put("t_mg", 1000, 1000, 0);
  const int promotions_at[] = {2, 5};
  int promoted = 0;
  for (int k = 1; k <= 6; ++k) {
    Unit& victim = put("t_target", 1200, 1000 + k, 1);
    game.floaters.clear();
    game._kill(victim, &killer);
    EXPECT_EQ(killer.kills, k);
    // The test promoted < 2 comes first so that promotions_at is not read past its end after the
    // second promotion.
    const bool expect_promotion = promoted < 2 && k == promotions_at[promoted];
    if (expect_promotion) {
      ++promoted;
      ASSERT_FALSE(game.floaters.empty());
      EXPECT_EQ(game.floaters.back().text, std::string("晋升 ") + std::string(RANKS[static_cast<std::size_t>(promoted)].name));
    }
    EXPECT_EQ(killer.rank, promoted);
  }
  Unit& victim = put("t_target", 1200, 1000, 1);
  game._kill(victim, &killer);
  game._kill(victim, &killer);  // a dead unit is not killed again
  EXPECT_EQ(killer.kills, 7);
}

TEST_F(GameFireTest, TransportDeathKillsItsPassengersForOneKill) {
  Unit& killer = put("t_tank", 1000, 1000, 0);
  Unit& truck = put("t_truck", 1000, 1300, 1);
  Unit& a = put("t_target", 1000, 1300, 1);
  Unit& b = put("t_target", 1000, 1300, 1);
  // Boarding is recorded on both sides, riding on the passenger and carry on the vehicle, and
  // _kill has to clear both.
  for (Unit* p : {&a, &b}) {
    p->riding = &truck;
    truck.carry.push_back(p);
  }
  game._kill(truck, &killer);
  EXPECT_TRUE(a.dead);
  EXPECT_TRUE(b.dead);
  EXPECT_TRUE(truck.carry.empty());
  EXPECT_EQ(a.riding, nullptr);
  EXPECT_EQ(killer.kills, 1);

  // A passenger killed on its own leaves its vehicle's list.
  Unit& bus = put("t_truck", 2000, 2000, 1);
  Unit& rider = put("t_target", 2000, 2000, 1);
  rider.riding = &bus;
  bus.carry.push_back(&rider);
  game._kill(rider, nullptr);
  EXPECT_TRUE(bus.carry.empty());
  EXPECT_FALSE(bus.dead);
}

TEST_F(GameFireTest, TargetKeptOutOfVisionButDroppedBehindSmoke) {
  Unit& tank = put("t_tank", 1000, 1000, 0);
  Unit& enemy = put("t_tank", 1000, 1900, 1);  // 900 m: in vision and in range
  // Enough health to outlast the tank's fire, so the target can be lost only through sight or
  // range, not through death.
  enemy.hp = enemy.max_hp = 1e9;
  game._tick_combat(0.3);
  ASSERT_EQ(tank.target, &enemy);
  enemy.z = 2400;  // 1400 m: beyond the default 1000 m vision, still inside the 1500 m gun range
  game._tick_combat(0.05);
  EXPECT_EQ(tank.target, &enemy);
  // The line now runs from z 1000 to 2400, so its midpoint is 1700. Distance alone did not drop
  // the target one step earlier; the smoke does.
  game.smoke_clouds.push_back({1000, 1700, 100, 10, 10});  // over the midpoint of the line
  game._tick_combat(0.05);
  EXPECT_EQ(tank.target, nullptr);
}

TEST_F(GameFireTest, BlockedShotsCountAsShotsWithoutFloaters) {
  Unit& tank = put("t_tank", 1000, 1000, 0);
  Unit& heli = put("t_heli", 1000, 1100, 1);
  int blocked = 0;
  for (int i = 0; i < 20; ++i) {
    game.floaters.clear();
    const long long hits = game.stat_hits;
    // Twenty calls without a tick give twenty shots, so _fire itself does not wait for the weapon
    // to reload.
    game._fire(tank, heli);
    if (game.stat_hits == hits) ++blocked;
    EXPECT_TRUE(game.floaters.empty());
  }
  EXPECT_EQ(blocked, 20);
  EXPECT_EQ(game.stat_shots, 20);
  EXPECT_DOUBLE_EQ(heli.hp, heli.max_hp);
}

TEST_F(GameFireTest, EasyComputerVeteranAimsAtRankTimesDifficulty) {
  Unit& shooter = put("t_mg", 1000, 1000, 1);
  shooter.rank = 2;
  shooter.aim_mul = 0.82;
  // 1.22 * 0.82 = 1.0004: the top rank almost exactly cancels the easy difficulty's penalty.
  EXPECT_NEAR(rank_of(shooter.rank).aim * shooter.aim_mul, 1.22 * 0.82, 1e-12);
  EXPECT_DOUBLE_EQ(rank_of(7).aim, 1.22);  // ranks clamp to 0..2
}

}  // namespace
}  // namespace quarn
