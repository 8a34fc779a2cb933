/*
 * Follows missiles and bombs from launch to their result: decoyed, hit, lost or vanished. Some
 * tests call _resolve_missile to judge an arrival at once, while others launch and step through
 * the flight in ticks of 0.1 s, where countermeasures and loss of lock take effect. Outcomes that
 * depend on chance are fixed by seeding the game's generator with a draw from a chosen interval,
 * and comparing its state before and after shows whether anything was drawn. Results are read from
 * the hit points, the team statistics and the messages to the player.
 */
#include <string>
#include <vector>

#include "air_defense_fixture.h"

namespace quarn {
namespace {

class AirMissileTest : public AirDefenseFixture {
 protected:
  // A deployed enemy radar for the player's radar hunters.
  Unit& radar() {
    Unit& unit = ground("ru_radar", 1);
    unit.deployed = true;
    // Set by hand so that damage can be counted exactly: one 100-point hit leaves 50 and a second
    // one kills.
    unit.hp = unit.max_hp = 150.0;
    return unit;
  }

  AirMissile arm_at(Unit& target, double dmg = 190.0) {
    AirMissile missile;
    missile.kind = "arm";
    missile.team = missile.lch_team = 0;
    missile.seeker = "arm";
    missile.target_kind = "radar";
    missile.target_unit = &target;
    // The launch point lies 2000 m from the target along x, far enough to tell apart where a later
    // message is placed.
    missile.x = target.x + 2000.0;
    missile.z = target.z;
    // Thirty ticks of flight, which is why the tests below step 30 times to be sure of the
    // arrival.
    missile.T = 3.0;
    missile.dmg = dmg;
    // Marks the countermeasure moment as already past, so the flight runs without one.
    missile.cm_done = true;
    return missile;
  }
};

TEST_F(AirMissileTest, DecoyChanceBySeekerStealthAndCountermeasure) {
  struct Case {
    const char* seeker;
    double stealth;
    bool countermeasure;
    double chance;
  };
  // For radar seekers the chance is 0.25 * (1 - stealth), plus 0.45 while chaff is out: at stealth
  // 0.55 that gives 0.1125 and 0.5625. An infrared seeker is decoyed at 0.58 with a flare burning
  // and not at all without one, whatever the radar stealth.
  const std::vector<Case> cases = {
      {"radar", 0.55, false, 0.1125}, {"radar", 0.55, true, 0.5625}, {"radar", 0.8, false, 0.05},
      {"radar", 0.8, true, 0.5},      {"radar", 1.0, false, 0.0},    {"radar", 1.0, true, 0.45},
      {"ir", 0.55, true, 0.58},       {"ir", 0.55, false, 0.0},
  };
  for (const Case& c : cases) {
    for (const bool below : {true, false}) {
      SCOPED_TRACE(std::string(c.seeker) + " stealth " + std::to_string(c.stealth) +
                   (c.countermeasure ? " protected" : "") + (below ? " draw below" : " draw above"));
      // Starts each pass with fresh statistics, because the counters below are compared with
      // absolute values.
      ASSERT_TRUE(game.setup_match(3, "us"));
      game.units.clear();
      game.phase = BattlePhase::fight;
      Aircraft& target = plane_at(1, "ru_su25", CX, CZ);
      target.stealth = c.stealth;
      (c.seeker == std::string("ir") ? target.flare_t : target.chaff_t) = c.countermeasure ? 0.5 : 0.0;
      if (c.chance > 0.0) {
        // The draw falls within 0.002 on one side of the chance, so even a small change of the
        // formula flips a result. At chance 0 no seed is needed, as nothing is drawn.
        game.rng.seed(below ? seed_drawing(c.chance - 0.002, c.chance) : seed_drawing(c.chance, c.chance + 0.002));
      }
      const std::uint64_t before = game.rng.state();
      // Resolved directly, without a flight, so no automatic release can change the timers set
      // above.
      air()._resolve_missile(missile_at(target, 0, c.seeker, 100.0));
      const bool decoyed = c.chance > 0.0 && below;
      EXPECT_EQ(air().get_stats(0).evaded, decoyed ? 1 : 0);
      EXPECT_EQ(air().get_stats(0).hits, decoyed ? 0 : 1);
      // The aircraft starts with 250 hit points and the missile takes 100.
      EXPECT_DOUBLE_EQ(target.hp, decoyed ? 250.0 : 150.0);
      EXPECT_EQ(game.rng.state() != before, c.chance > 0.0) << "one draw exactly when the chance is above 0";
    }
  }
}

TEST_F(AirMissileTest, ACountermeasureAtTheMomentStillProtectsAtArrival) {
  Aircraft& target = plane_at(1, "ru_su25", CX, CZ);
  // Seeded long before the draw is used, so this holds only while nothing else draws during the
  // flight. A draw of at most 0.4 is below the 0.58 of a burning flare.
  game.rng.seed(seed_drawing(0.0, 0.4));
  air()._launch_missile(missile_at(target, 0, "ir", 100.0, 2.0));
  // After 1.5 s of the 2.0 s flight, 0.5 s remain; the next tick leaves 0.4 s, which is inside the
  // 0.45 s window.
  steps(15);
  EXPECT_EQ(target.flares, 8) << "nothing before 0.45 s ahead of arrival";
  step();
  EXPECT_EQ(target.flares, 7);
  EXPECT_TRUE(air().missiles().front()->cm_done);
  steps(4);
  EXPECT_TRUE(air().missiles().empty());
  EXPECT_EQ(air().get_stats(0).evaded, 1) << "the flare burns 1.2 s, the missile arrives 0.45 s after it";
  ASSERT_FALSE(game.floaters.empty());
  EXPECT_EQ(game.floaters.back().text, "热焰弹诱骗");
}

TEST_F(AirMissileTest, AMissileAtAnAircraftThatWentHomeVanishes) {
  Aircraft& target = plane_at(1, "ru_su25", CX, CZ);
  air()._launch_missile(missile_at(target, 0, "radar", 100.0, 1.0));
  air()._return_to_base(target);
  const std::uint64_t before = game.rng.state();
  steps(10);
  EXPECT_TRUE(air().missiles().empty());
  // Comparing the whole structure catches any counter of the firing team, not just hits and
  // evasions.
  EXPECT_EQ(air().get_stats(0), AirStats{}) << "no hit, no evasion";
  EXPECT_EQ(game.rng.state(), before);
}

TEST_F(AirMissileTest, HitsLowerHitPointsAndShootDownAtZero) {
  Aircraft& target = plane_at(0, "us_f35", CX, CZ, "cap");
  // Without chaff the chance for a radar seeker cannot exceed 0.25, so a draw from 0.5 upwards is
  // a hit.
  game.rng.seed(seed_drawing(0.5, 1.0));
  air()._resolve_missile(missile_at(target, 1, "radar", 100.0));
  EXPECT_DOUBLE_EQ(target.hp, 70.0);
  EXPECT_EQ(game.toast_text, "我方 us_f35 战机 被导弹命中！HP 70");
  // Copied while the aircraft exists; after the next hit it is removed and target must not be read
  // again.
  const std::string id = target.id;
  // A patrol's 180-point missile takes the rest.
  game.rng.seed(seed_drawing(0.5, 1.0));
  air()._resolve_missile(missile_at(target, 1, "radar", 180.0));
  EXPECT_EQ(air().aircraft_by_id(id), nullptr);
  const AirStats shooter = air().get_stats(1);
  EXPECT_EQ(shooter.hits, 2);
  EXPECT_EQ(shooter.kills, 1);
  EXPECT_EQ(air().get_stats(0).lost, 1);
  EXPECT_EQ(game.toast_text, "我方 us_f35 战机 被击落！");
}

TEST_F(AirMissileTest, AHelicopterHitCountsOneHit) {
  Unit& heli = ground("ru_gunship", 1);
  AirMissile missile;
  missile.kind = "sam";
  missile.team = missile.lch_team = 0;
  missile.seeker = "ir";
  missile.target_kind = "heli";
  missile.target_unit = &heli;
  missile.T = 1.0;
  missile.dmg = 120.0;
  // Kept above 0.58, so the missile hits although the helicopter releases a flare on the way.
  game.rng.seed(seed_drawing(0.6, 1.0));
  air()._launch_missile(missile);
  steps(10);
  EXPECT_TRUE(air().missiles().empty());
  EXPECT_LT(heli.air_flares, 6) << "the helicopter released a flare at the moment";
  const AirStats stats = air().get_stats(0);
  EXPECT_EQ(stats.hits, 1);
  EXPECT_EQ(stats.evaded, 0);
  EXPECT_DOUBLE_EQ(heli.hp, 180.0);

  heli.dead = true;
  air()._launch_missile(missile);
  steps(10);
  EXPECT_EQ(air().get_stats(0), stats) << "a missile at a dead helicopter vanishes";
}

TEST_F(AirMissileTest, AnAntiRadiationMissileLosesItsLockForGood) {
  Unit& target = radar();
  air()._launch_missile(arm_at(target));
  step();
  target.radar_off = true;
  step();
  EXPECT_TRUE(air().missiles().front()->lost_lock);
  // Radiating again does not help: the lost lock is remembered in the missile, which still misses
  // on arrival.
  target.radar_off = false;
  const std::uint64_t before = game.rng.state();
  steps(30);
  ASSERT_TRUE(air().missiles().empty());
  EXPECT_EQ(air().get_stats(0).arm_missed, 1);
  EXPECT_EQ(air().get_stats(0).arm_hit, 0);
  EXPECT_DOUBLE_EQ(target.hp, 150.0);
  EXPECT_EQ(game.toast_text, "反辐射导弹丢失目标：敌方辐射源已关机/转移");
  EXPECT_EQ(game.rng.state(), before);
}

TEST_F(AirMissileTest, AnAntiRadiationMissileOnARadiatingTargetHitsAndKills) {
  Unit& target = radar();
  const std::string name = target.type->name_or_id();
  const std::uint64_t before = game.rng.state();
  air()._launch_missile(arm_at(target, 100.0));
  steps(30);
  EXPECT_DOUBLE_EQ(target.hp, 50.0);
  EXPECT_EQ(game.toast_text, "反辐射导弹命中：" + name + " HP -100");
  air()._launch_missile(arm_at(target, 100.0));
  steps(30);
  EXPECT_TRUE(target.dead);
  EXPECT_EQ(game.toast_text, "反辐射导弹命中：" + name + " 已摧毁！");
  const AirStats stats = air().get_stats(0);
  // Each of these hits is counted twice, once in arm_hit and once in the general hits.
  EXPECT_EQ(stats.arm_hit, 2);
  EXPECT_EQ(stats.hits, 2);
  EXPECT_EQ(stats.kills, 1);
  EXPECT_EQ(stats.arm_missed, 0);
  EXPECT_EQ(game.rng.state(), before) << "anti-radiation missiles draw nothing";
}

// Unlike a missile at a dead helicopter, which leaves no trace in the statistics, this one is
// counted as missed.
TEST_F(AirMissileTest, AnAntiRadiationMissileAtATargetThatDiedMisses) {
  Unit& target = radar();
  air()._launch_missile(arm_at(target));
  step();
  target.dead = true;
  steps(30);
  EXPECT_EQ(air().get_stats(0).arm_missed, 1);
  ASSERT_FALSE(game.floaters.empty());
  EXPECT_EQ(game.floaters.back().text, "反辐射导弹丢失目标");
  EXPECT_DOUBLE_EQ(game.floaters.back().pos.x, target.x + 2000.0) << "at the launch point once the target is gone";
}

TEST_F(AirMissileTest, ABombHurtsTheReleasingTeamsOwnUnitsToo) {
  Unit& own = ground("us_tank", 0);
  Unit& enemy = ground("ru_tank", 1, CX + 30.0, CZ);
  AirBomb bomb;
  bomb.team = 0;
  bomb.x = CX + 10.0;
  bomb.z = CZ;
  bomb.power = 90.0;
  bomb.ammo = "HE";
  bomb.timer = 0.75;
  air()._release_bomb(bomb);
  // Seven ticks make 0.7 s, just short of the 0.75 s timer; the eighth passes it.
  steps(7);
  EXPECT_EQ(own.hp, own.max_hp) << "still falling";
  step();
  EXPECT_LT(own.hp, own.max_hp);
  EXPECT_LT(enemy.hp, enemy.max_hp);
}

// Trails are drawn only where effects are shown; the aircraft numbering must not notice.
TEST_F(AirMissileTest, TrailIdsNeverShiftAircraftIds) {
  std::vector<std::uint64_t> digests;
  for (const bool effects : {false, true}) {
    SCOPED_TRACE(effects ? "with effects" : "without effects");
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
    // The one difference between the two passes, set after the match is set up again.
    game.vfx = effects ? &services.effects : nullptr;
    Aircraft& target = plane_at(1, "ru_su34", CX, CZ, "cap");
    air()._launch_missile(missile_at(target, 0, "radar", 10.0, 1.0));
    AirBomb bomb;
    bomb.x = CX;
    bomb.z = CZ + 3000.0;
    bomb.power = 10.0;
    bomb.timer = 0.75;
    bomb.from = MarkPoint{CX, 500.0, CZ + 3000.0};
    air()._release_bomb(bomb);
    step();
    // The missile is numbered only when there is a trail to draw; the next aircraft is AIR2 in
    // both passes.
    EXPECT_EQ(air().missiles().front()->id, effects ? "MS2" : "");
    EXPECT_EQ(plane_at(0, "us_a10", CX, CZ).id, "AIR2");
    // With the step above this makes 1.1 s, so the missile (1.0 s) and the bomb (0.75 s) have both
    // finished before the digest is taken.
    steps(10);
    digests.push_back(game.state_hash());
  }
  EXPECT_EQ(digests[0], digests[1]) << "the battle digest is the same with and without effects";
}


}  // namespace
}  // namespace quarn
