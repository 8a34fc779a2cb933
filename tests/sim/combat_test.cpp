/*
 * Pins down the combat rules in numbers: ammunition and target classes, hit chance, penetration,
 * facing sectors, damage, suppression and blast. Small builders make types, weapons and units with
 * just the fields the rules need, and the rules are called directly, without a running battle. A
 * shot goes through resolve, which draws from an Rng and returns a ShotResult, and apply_shot then
 * puts that result on the target. Tests that need a hit take their Rng from hitting_rng.
 */
#include "sim/combat.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace Combat;

// A type row with just the keys the combat rules read.
UnitType make_type(const std::string& kind, double armour, double fly = 0.0, double hp = 100.0) {
  UnitType t;
  t.id = "test_" + kind;
  t.kind = kind;
  t.armor = armour;
  t.fly = fly;
  t.hp = hp;
  return t;
}

// Without an explicit ammo code, ammo_of chooses one from the weapon's kind.
Weapon make_weapon(double acc, double pen, double dmg, std::optional<std::string> ammo = std::nullopt,
                   double range = 1000.0) {
  Weapon w;
  w.kind = "cannon";
  w.acc = acc;
  w.pen = pen;
  w.dmg = dmg;
  w.range = range;
  w.ammo = std::move(ammo);
  return w;
}

// The unit stores a pointer to its type, so the type must outlive it; pass a named variable, never
// a temporary.
Unit make_unit(const UnitType& type, double x = 0.0, double z = 0.0) {
  Unit u;
  u.type = &type;
  u.type_id = type.id;
  u.x = x;
  u.z = z;
  u.max_hp = type.full_hp();
  u.hp = u.max_hp;
  return u;
}

// Finds a seed whose first draws hit (first draw <= chance): keeps tests independent of stream details.
Rng hitting_rng(double chance) {
  // The probe uses up a draw, so a fresh Rng with the same seed is returned and repeats the
  // successful one. The loop has no other exit, so the chance must be one that a draw can meet.
  // Callers pass 0.98, the highest value hit_chance gives.
  for (std::uint64_t seed = 1;; ++seed) {
    Rng probe(seed);
    if (static_cast<double>(probe.randf()) <= chance) return Rng(seed);
  }
}

// An explicit ammo code beats the one implied by the weapon's kind. A null weapon, an unknown kind
// and an unknown code all fall back to AP, and a null type counts as armour.
TEST(CombatTables, AmmunitionKindsAndClasses) {
  Weapon mg;
  mg.kind = "mg";
  Weapon own_ammo = mg;
  own_ammo.ammo = "HE";
  Weapon unknown;
  unknown.kind = "laser";
  EXPECT_EQ(ammo_of(nullptr), "AP");
  EXPECT_EQ(ammo_of(&mg), "FRAG");
  EXPECT_EQ(ammo_of(&own_ammo), "HE");
  EXPECT_EQ(ammo_of(&unknown), "AP");
  EXPECT_EQ(ammo_info("NOPE").code, "AP");
  EXPECT_DOUBLE_EQ(ammo_mult("AA", "air"), 2.2);

  const UnitType inf = make_type("recon_inf", 0), tank = make_type("tank", 100), heli = make_type("inf", 0, 60);
  EXPECT_EQ(class_of(nullptr), "armor");
  EXPECT_EQ(class_of(&inf), "soft");
  EXPECT_EQ(class_of(&tank), "armor");
  EXPECT_EQ(class_of(&heli), "air");  // flying beats a soft kind
}

TEST(CombatHitChance, FalloffMovementSuppressionAndClamp) {
  struct Case {
    double acc, dist;
    HitChanceOptions options;
    double expected;
  };
  // Accuracy is multiplied by distance, movement and suppression factors, then held between 0.02
  // and 0.98. The distance factor is 1.08 - 0.78 x (distance / range)^1.4 with a floor of 0.32, so
  // at full range 0.30 is raised to 0.32. Moving costs a factor of 0.55, and suppression of 50 or
  // 100 leaves 0.75 or 0.5.
  const Case cases[] = {
      {0.6, 1000.0, {true, 100.0, 1.0}, 0.6 * 0.32 * 0.55 * 0.5},  // 0.0528
      {1.0, 0.0, {false, 0.0, 1.0}, 0.98},                         // a perfect shot still misses 2 %
      {0.01, 1000.0, {true, 100.0, 1.0}, 0.02},
      {0.6, 0.0, {false, 50.0, 1.0}, 0.6 * 1.08 * 0.75},
      {0.6, 5000.0, {false, 0.0, 0.5}, 0.6 * 0.32 * 0.5},  // beyond range stays at the floor
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(hit_chance(make_weapon(c.acc, 0, 1), c.dist, c.options), c.expected, 1e-9) << c.acc << " " << c.dist;
  }
  // A range of zero is treated as 1, which avoids a division by zero: at distance 0.5 the ratio is
  // 0.5 and the chance about 0.47.
  Weapon zero_range = make_weapon(0.6, 0, 1, std::nullopt, 0.0);
  EXPECT_NEAR(hit_chance(zero_range, 0.5, {}), 0.6 * (1.08 - 0.78 * std::pow(0.5, 1.4)), 1e-9);
}

TEST(CombatPenetration, ThresholdsAndHardening) {
  struct Case {
    double pen, armour;
    bool harden;
    const char* outcome;
    double mult;
  };
  // The outcome follows penetration divided by armour: from 1.15 it penetrates, from 0.9 it is
  // partial, below that it bounces. Hardening multiplies armour by 1.15, so armour 100 needs 1.15
  // x 115 = 132.25.
  const Case cases[] = {
      {115, 100, false, "pen", 1.0},       {114.9, 100, false, "partial", 0.55}, {90, 100, false, "partial", 0.55},
      {89.9, 100, false, "bounce", 0.12}, {132.25, 100, true, "pen", 1.0},      {132.2, 100, true, "partial", 0.55},
      {5, 0, false, "pen", 1.0},  // armour below 1 counts as 1
  };
  for (const auto& c : cases) {
    const auto r = penetration(c.pen, c.armour, c.harden);
    EXPECT_EQ(r.outcome, c.outcome) << c.pen << "/" << c.armour;
    EXPECT_DOUBLE_EQ(r.mult, c.mult);
  }
}

TEST(CombatSector, FrontSideRearFromTheTargetsFacing) {
  // The target at the origin faces +z (facing 0).
  EXPECT_EQ(facing_sector(0, 100, 0, 0, 0).sector, "front");
  EXPECT_EQ(facing_sector(100, 0, 0, 0, 0).sector, "side");
  EXPECT_EQ(facing_sector(0, -100, 0, 0, 0).sector, "rear");
  EXPECT_EQ(facing_sector(0, -100, 0, 0, std::numbers::pi).sector, "front");
  // The shooter is 0.1 rad off the target's nose, although the raw angles differ by almost a full
  // turn.
  EXPECT_EQ(facing_sector(0, 100, 0, 0, 2 * std::numbers::pi - 0.1).sector, "front");  // wraps
  EXPECT_DOUBLE_EQ(facing_sector(0, -100, 0, 0, 0).mult, 0.5);
}

TEST(CombatResolve, RearShotTurnsBounceIntoPenetration) {
  const UnitType tank = make_type("tank", 100);
  const Weapon gun = make_weapon(1.0, 60, 40);  // rolled 51..69 vs 100 front, 50 rear
  Unit shooter = make_unit(tank, 0, -100), target = make_unit(tank);
  Rng front_rng = hitting_rng(0.98), rear_rng = hitting_rng(0.98);
  Unit front_shooter = make_unit(tank, 0, 100);
  // From the front even the best roll gives 69 / 100 = 0.69, below the 0.9 a partial needs. From
  // behind the armour counts as 50, so a roll of 57.5 is enough to penetrate.
  const auto front = resolve(front_shooter, target, front_rng, {&gun, 0.0, 1.0, 1.0});
  const auto rear = resolve(shooter, target, rear_rng, {&gun, 0.0, 1.0, 1.0});
  ASSERT_TRUE(front.hit);
  EXPECT_EQ(front.outcome, "bounce");
  EXPECT_EQ(rear.outcome, "pen");
  EXPECT_EQ(rear.sector_label, "尾后");
  EXPECT_EQ(rear.dmg, static_cast<int>(std::round(40 * 0.95)));
  EXPECT_GE(front.dmg, 1);  // a bounce still removes a point
}

TEST(CombatResolve, NonAaShotsNeverHarmFliersAndAaShotsDo) {
  const UnitType heli = make_type("heli", 10, 80), aa = make_type("aa", 10);
  Unit shooter = make_unit(aa), target = make_unit(heli, 0, 10);
  const Weapon cannon = make_weapon(1.0, 1000, 10, "AP");
  const Weapon missile = make_weapon(1.0, 1000, 10, "AA");
  Rng r1 = hitting_rng(0.98);
  // Penetration of 1000 would beat any armour here, so the ammunition alone decides that the flier
  // is unharmed.
  const auto blocked = resolve(shooter, target, r1, {&cannon, std::nullopt, 1.0, 1.0});
  EXPECT_FALSE(blocked.hit);
  EXPECT_TRUE(blocked.blocked);
  EXPECT_EQ(blocked.dmg, 0);
  EXPECT_FALSE(apply_shot(target, blocked).killed);
  EXPECT_DOUBLE_EQ(target.hp, 100.0);
  Rng r2 = hitting_rng(0.98);
  const auto hit = resolve(shooter, target, r2, {&missile, std::nullopt, 1.0, 1.0});
  EXPECT_TRUE(hit.hit);
  EXPECT_EQ(hit.dmg, 22);  // 10 x 2.2 x pen 1.0
}

TEST(CombatResolve, HardeningAndCoverScaleDamageBeforeRounding) {
  const UnitType inf = make_type("inf", 0);
  Unit shooter = make_unit(inf), target = make_unit(inf, 0, 10);
  // HE does 1.3 times its damage to soft targets, so dividing by 1.3 leaves 40, and cover of 0.45
  // makes that 18.
  const Weapon rifle = make_weapon(1.0, 0, 40 / 1.3, "HE");  // 40 points against soft
  Rng r1 = hitting_rng(0.98);
  EXPECT_EQ(resolve(shooter, target, r1, {&rifle, std::nullopt, 0.45, 1.0}).dmg, 18);
  const Weapon pea = make_weapon(1.0, 0, 0.5, "HE");
  Rng r2 = hitting_rng(0.98);
  // 0.5 x 1.3 x 0.45 is about 0.29 and would round to zero, but a hit takes at least one point.
  EXPECT_EQ(resolve(shooter, target, r2, {&pea, std::nullopt, 0.45, 1.0}).dmg, 1);
  target.harden = 3.0;
  Rng r3 = hitting_rng(0.98);
  EXPECT_EQ(resolve(shooter, target, r3, {&rifle, std::nullopt, 1.0, 1.0}).dmg, 24);  // 40 x 0.6
}

TEST(CombatResolve, MissDrawsOnceAndHitDrawsTwice) {
  const UnitType inf = make_type("inf", 0);
  Unit shooter = make_unit(inf), target = make_unit(inf, 0, 10);
  const Weapon rifle = make_weapon(0.5, 0, 10);
  // At a chance near 0.54 these seeds give both hits and misses. The number of draws is part of
  // the contract: one more or one fewer would shift every later result from the same generator.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    Rng rng(seed), mirror(seed);
    const auto r = resolve(shooter, target, rng, {&rifle, std::nullopt, 1.0, 1.0});
    mirror.randf();
    if (r.hit) mirror.randf();
    EXPECT_EQ(rng.state(), mirror.state()) << seed;
  }
}

TEST(CombatSuppression, PointsStatesAndDecay) {
  const UnitType inf = make_type("inf", 0), tank = make_type("tank", 100);
  Unit soft = make_unit(inf), armour = make_unit(tank);
  ShotResult pen;
  pen.hit = true;
  pen.dmg = 30;
  pen.tclass = "soft";
  pen.outcome = "pen";
  EXPECT_NEAR(suppression_from(soft, pen), 40.5, 1e-9);
  ShotResult bounce = pen;
  bounce.tclass = "armor";
  bounce.outcome = "bounce";
  EXPECT_NEAR(suppression_from(armour, bounce), 43.2, 1e-9);

  // Resistance is set after the raw figure was checked, because apply_shot scales it: 43.2 x 0.5 =
  // 21.6.
  bounce.sup_resist = 0.5;
  const auto applied = apply_shot(armour, bounce);
  EXPECT_FALSE(applied.killed);
  EXPECT_NEAR(armour.suppress, 21.6, 1e-9);
  EXPECT_DOUBLE_EQ(armour.hp, 70.0);

  struct Case {
    double suppress, mul;
  };
  // The slowdown starts above 50, not at it.
  for (const Case c : {Case{86, 0.45}, Case{51, 0.7}, Case{50, 1.0}}) {
    soft.suppress = c.suppress;
    EXPECT_DOUBLE_EQ(speed_mul(soft), c.mul) << c.suppress;
  }
  soft.suppress = 5.0;
  decay_suppress(soft, 1.0);
  EXPECT_DOUBLE_EQ(soft.suppress, 0.0);
  // 99 plus the 40.5 of this shot would pass the limit, so the value stops at SUPPRESS_MAX.
  soft.suppress = 99.0;
  apply_shot(soft, pen);
  EXPECT_DOUBLE_EQ(soft.suppress, SUPPRESS_MAX);
}

TEST(CombatSplash, ReachFalloffFliersAndArmour) {
  const UnitType inf = make_type("inf", 0), heli = make_type("heli", 5, 50), tank = make_type("tank", 200);
  const Unit soft = make_unit(inf), air = make_unit(heli), armour = make_unit(tank);
  EXPECT_FALSE(splash_hit(50, 101, 100, soft));
  // The radius itself is still within reach. Falloff there is 0.08, so 50 x 1.6 x 0.08 x 1.3 =
  // 8.32 gives 8 points.
  const auto edge = splash_hit(50, 100, 100, soft);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->dmg, static_cast<int>(std::round(50 * 1.6 * 0.08 * 1.3)));
  const auto flier = splash_hit(50, 10, 100, air);
  ASSERT_TRUE(flier);
  // A blocked blast still reports a hit, whereas a blocked direct shot reports none; blocked and
  // the zero damage are what the two share.
  EXPECT_TRUE(flier->hit);
  EXPECT_TRUE(flier->blocked);
  EXPECT_EQ(flier->dmg, 0);
  const auto aa = splash_hit(50, 10, 100, air, "AA");
  EXPECT_FALSE(aa->blocked);
  EXPECT_GT(aa->dmg, 0);
  // ATGM blasts penetrate twice as well: 50 x 6.4 = 320 >= 1.15 x 200; HE's 160 bounces.
  EXPECT_EQ(splash_hit(50, 0, 100, armour, "ATGM")->outcome, "pen");
  EXPECT_EQ(splash_hit(50, 0, 100, armour, "HE")->outcome, "bounce");
}

}  // namespace
}  // namespace quarn
