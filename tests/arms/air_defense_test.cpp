/*
 * Checks ground-based air defence from the single decision up to a whole engagement. The early
 * tests ask whether one unit may engage and how far it reaches, the middle ones run the
 * air-defence tick by hand and look at the missile it launched, and the sortie test lets an
 * aircraft fly into range. Calling _tick_air_defense directly keeps aircraft where they were put;
 * step() also advances the clock and flies them. Units are spawned without going through the
 * roster side, so the team number alone decides who is hostile.
 */
#include <memory>
#include <string>
#include <vector>

#include "air_defense_fixture.h"
#include "arms/air_tables.h"

namespace quarn {
namespace {

using AirDefenseTest = AirDefenseFixture;

// The minimum is inclusive: us_sam refuses at 349 and engages at 350. A zero distance is fine for
// ru_spaa, so it has no dead zone, and switching the radar off silences us_sam at a distance it
// otherwise accepts.
TEST_F(AirDefenseTest, MinimumRangeAndRadarLockout) {
  struct Case {
    const char* type;
    double distance;
    bool radar_off;
    bool engages;
  };
  const std::vector<Case> cases = {
      {"us_sam", 200.0, false, false},  {"us_sam", 349.0, false, false}, {"us_sam", 350.0, false, true},
      {"us_sam", 1500.0, false, true},  {"us_sam", 1500.0, true, false}, {"ru_spaa", 0.0, false, true},
      {"us_aa", 149.0, false, false},   {"us_aa", 150.0, false, true},
      // The infrared us_aa needs no radar.
      {"us_aa", 1500.0, true, true},
  };
  // The aircraft stays 100 m away throughout. The distance passed to _ad_can_engage is what
  // counts, which is why us_sam can accept 1500 here.
  Aircraft& target = plane_at(1, "ru_su25", CX + 100.0, CZ);
  for (const Case& c : cases) {
    Unit& unit = ground(c.type, 0);
    unit.radar_off = c.radar_off;
    EXPECT_EQ(air()._ad_can_engage(&unit, "air", &target, nullptr, c.distance), c.engages)
        << c.type << " at " << c.distance << (c.radar_off ? " radar off" : "");
  }
  EXPECT_EQ(air()._ad_min_range(&ground("us_sam", 0)), 350.0);
  EXPECT_EQ(air()._ad_min_range(&ground("ru_aa", 1)), 120.0);
  EXPECT_EQ(air()._ad_min_range(&ground("ru_sam", 1)), 100.0) << "a type missing from the table";
}

TEST_F(AirDefenseTest, AUnitThatCannotFireEngagesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(Unit&);
  };
  // Each row spoils one condition of an otherwise fit unit. Half a round is not zero but still too
  // little to fire, and suppression of 70 is the first value that stops a unit.
  const std::vector<Case> cases = {
      {"dead", [](Unit& u) { u.dead = true; }},
      {"reloading", [](Unit& u) { u.air_cd = 0.1; }},
      {"no rounds", [](Unit& u) { u.rounds = 0.5; }},
      {"suppressed", [](Unit& u) { u.suppress = 70.0; }},
      {"carried", [](Unit& u) { u.riding = &u; }},
      {"not an aa weapon", [](Unit& u) { u.wpn->kind = "mg"; }},
      {"no weapon", [](Unit& u) { u.wpn.reset(); }},
  };
  Aircraft& target = plane_at(1, "ru_su25", CX + 1000.0, CZ);
  // The control unit sits just under the suppression limit, so the refusals below come from the
  // spoiled condition and not from the setup.
  Unit& fit = ground("us_sam", 0);
  fit.suppress = 69.9;
  ASSERT_TRUE(air()._ad_can_engage(&fit, "air", &target, nullptr, 1000.0));
  for (const Case& c : cases) {
    Unit& unit = ground("us_sam", 0);
    c.spoil(unit);
    EXPECT_FALSE(air()._ad_can_engage(&unit, "air", &target, nullptr, 1000.0)) << c.what;
    air()._tick_air_defense(0.1);
  }
  // Only the fit unit fired.
  EXPECT_EQ(air().get_stats(0).sam_fired, 1);
  // A null unit is a valid question with the answers no and zero range.
  EXPECT_EQ(air()._ad_can_engage(nullptr, "air", &target, nullptr, 1000.0), false);
  EXPECT_EQ(air()._ad_range(nullptr, "air", &target), 0.0);
}

// Stealth is the share of radar range that remains: 4000 x 0.55 = 2200. Jamming takes away half
// its strength, so 1.0 leaves 2000, 0.5 leaves 3000, and both together give 4000 x 0.5 x 0.55 =
// 1100. Without an aircraft, as for a helicopter, no stealth factor applies.
TEST_F(AirDefenseTest, RadarJammingAndStealthShrinkOnlyTheRadarRange) {
  Aircraft plain;
  Aircraft stealthy;
  stealthy.stealth = 0.55;
  Unit& sam = ground("us_sam", 0);
  Unit& infrared = ground("us_aa", 0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &plain), 4000.0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &stealthy), 2200.0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "heli", nullptr), 4000.0);

  game.ew = std::make_unique<AirDefenseJamming>(1.0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &plain), 2000.0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &stealthy), 1100.0);
  EXPECT_DOUBLE_EQ(air()._ad_range(&infrared, "air", &stealthy), 2000.0) << "infrared ignores jamming and stealth";

  game.ew = std::make_unique<AirDefenseJamming>(0.5);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &plain), 3000.0);
  // By the formula this strength would give 3980; the full 4000 shows the cutoff includes 0.01
  // itself.
  game.ew = std::make_unique<AirDefenseJamming>(0.01);
  EXPECT_DOUBLE_EQ(air()._ad_range(&sam, "air", &plain), 4000.0) << "jamming at 0.01 or below does nothing";
}

// 1300 m in 2.0 s is 650 m a second. At that pace 300 m would take 0.46 s and 3900 m 6 s, so the
// bounds raise the first to 1.2 s and cut the second to 4.5 s.
TEST_F(AirDefenseTest, FlightTimeFollowsTheDistanceWithinItsBounds) {
  struct Case {
    double distance;
    double flight;
  };
  for (const Case& c : std::vector<Case>{{1300.0, 2.0}, {300.0, 1.2}, {3900.0, 4.5}}) {
    SCOPED_TRACE(c.distance);
    // A new match for each distance leaves one missile to inspect and a unit with no reload
    // running.
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
    const Aircraft& target = plane_at(0, "us_a10", CX + c.distance, CZ);
    Unit& unit = ground("ru_spaa", 1);
    // The roster gives ru_spaa 3000 m, too short for the 3900 m case.
    unit.wpn->range = 5000.0;
    air()._tick_air_defense(0.1);
    const auto flying = air().missiles();
    ASSERT_EQ(flying.size(), 1u);
    const AirMissile& missile = *flying.front();
    EXPECT_DOUBLE_EQ(missile.T, c.flight);
    EXPECT_EQ(missile.kind, "sam");
    EXPECT_EQ(missile.seeker, "radar");
    EXPECT_EQ(missile.target_kind, "air");
    EXPECT_EQ(missile.target_id, target.id);
    EXPECT_EQ(missile.dmg, 200.0);
    EXPECT_EQ(missile.name, "防空弹");
    EXPECT_DOUBLE_EQ(missile.y0, 22.0);
    EXPECT_EQ(unit.rounds, 9.0);
    EXPECT_EQ(unit.air_cd, 2.2);
  }
}

TEST_F(AirDefenseTest, TheLongRangeUnitFiresOnceEveryFourSeconds) {
  Unit& sam = ground("us_sam", 1);
  Aircraft& target = plane_at(0, "us_a10", CX + 3000.0, CZ);
  // Aiming at the launcher keeps the aircraft in range for both shots.
  target.aim = {CX, CZ};
  // The first tick fires and starts a 4.0 s reload, which the next 40 ticks use up. These 40 ticks
  // therefore hold one launch, and the step after them brings the second.
  steps(40);
  EXPECT_EQ(air().get_stats(1).sam_fired, 1);
  EXPECT_EQ(sam.rounds, 9.0);
  step();
  EXPECT_EQ(air().get_stats(1).sam_fired, 2) << "the second missile on the 41st tick, 4.0 s after the first";
  EXPECT_EQ(sam.rounds, 8.0);
  EXPECT_GT(target.rwr_t, 0.0) << "the player's aircraft is warned";
}

// The candidates stand at 900 m and 1500 m (aircraft), 600 m (helicopter) and 100 m (a gunship of
// the unit's own team, which must be passed over although it is nearest).
TEST_F(AirDefenseTest, TheNearestHostileTargetWinsAndAircraftComeFirstOnEqualDistances) {
  Unit& sam = ground("ru_spaa", 1);
  const Aircraft& far_plane = plane_at(0, "us_a10", CX + 900.0, CZ);
  plane_at(0, "us_a10", CX, CZ + 1500.0);
  Unit& heli = ground("us_heli", 0, CX - 600.0, CZ);
  ground("ru_gunship", 1, CX, CZ + 100.0);  // friendly to the unit

  air()._tick_air_defense(0.1);
  ASSERT_EQ(air().missiles().size(), 1u);
  EXPECT_EQ(air().missiles().back()->target_kind, "heli");
  EXPECT_EQ(air().missiles().back()->target_unit, &heli);

  // Clearing the reload lets the unit fire again on the very next tick. The helicopter then moves
  // to 900 m on the other side, level with the nearer aircraft.
  sam.air_cd = 0.0;
  heli.x = CX - 900.0;
  air()._tick_air_defense(0.1);
  ASSERT_EQ(air().missiles().size(), 2u);
  EXPECT_EQ(air().missiles().back()->target_id, far_plane.id) << "on equal distances the aircraft wins";

  sam.air_cd = 0.0;
  // The smoke lies midway on the line to the helicopter, now at 500 m. It would be the nearest
  // target, so choosing the aircraft at 900 m proves the sight line was tested.
  game.add_smoke_at(CX - 250.0, CZ, 100.0);
  heli.x = CX - 500.0;
  air()._tick_air_defense(0.1);
  ASSERT_EQ(air().missiles().size(), 3u);
  EXPECT_EQ(air().missiles().back()->target_id, far_plane.id) << "a helicopter behind smoke is not engaged";
}

// An aa weapon does not make a tank an air-defence unit; the unit's own kind is checked too. The
// us_sam shows that the tick respects the radar lockout as well.
TEST_F(AirDefenseTest, KindsOtherThanAirDefenceNeverFire) {
  plane_at(1, "ru_su25", CX + 1000.0, CZ);
  Unit& tank = ground("us_tank", 0);
  tank.wpn->kind = "aa";
  ground("us_sam", 0).radar_off = true;
  air()._tick_air_defense(0.1);
  EXPECT_TRUE(air().missiles().empty());
}

TEST_F(AirDefenseTest, ASortieOverEnemyAirDefenceIsFiredAtAndMeetsTheMissileWithChaff) {
  Unit& aa = ground("ru_spaa", 1, CX + 80.0, CZ + 40.0, 20.0);
  Aircraft& craft = sortie(0, "us_a10", "cas", CX, CZ);
  craft.x = CX - 5000.0;
  craft.z = CZ;
  // Headings count from +z towards +x, so atan2 takes the x difference first. This one points
  // straight along +x at the aim.
  craft.heading = std::atan2(CX - craft.x, 0.0);
  const std::string id = craft.id;
  int ticks = 0;
  while (air().get_stats(1).sam_fired == 0 && ticks++ < 600) step();
  ASSERT_EQ(air().get_stats(1).sam_fired, 1);
  EXPECT_EQ(aa.rounds, 19.0);
  EXPECT_GT(aa.air_cd, 0.0);
  EXPECT_EQ(game.toast_text.rfind("雷达告警：敌方雷达导弹来袭！（", 0), 0u) << game.toast_text;
  // The missile may hit or be evaded, and the test accepts either. It waits for one outcome and
  // later derives the hit points from it: 240 - 200 = 40 after a hit, 240 otherwise.
  auto resolved = [&] { return air().get_stats(1).hits + air().get_stats(1).evaded; };
  for (ticks = 0; resolved() == 0 && ticks < 100; ++ticks) step();
  EXPECT_EQ(ticks, 44) << "the missile flies 4.5 s, the first 0.1 s in the tick that launched it";
  EXPECT_EQ(craft.chaff, 5) << "one chaff charge against the radar missile";
  const AirStats shooter = air().get_stats(1);
  EXPECT_EQ(resolved(), 1);
  ASSERT_NE(air().aircraft_by_id(id), nullptr) << "one 200-point missile does not bring down 240 hit points";
  EXPECT_DOUBLE_EQ(craft.hp, shooter.hits == 1 ? 40.0 : 240.0);
}

}  // namespace
}  // namespace quarn
