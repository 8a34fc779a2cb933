/*
 * Exercises what aircraft do on their missions: strikes with gun and bombs, patrols against
 * aircraft and helicopters, and the hunt for radars and jammers. Most tests place an aircraft by
 * hand and call a single mission method with a tiny or fixed time step, so that choice of target,
 * release and warning can be checked apart from the flight. A stub for electronic warfare supplies
 * the jamming strength and the list of jammers. Random results are predicted with a copy of the
 * game's generator taken just before the call. The last test runs a whole sortie through game
 * ticks, from attack to rearming.
 */
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "air_fixture.h"

namespace quarn {

namespace {

// Jamming and jammers set by the test.
class StubEw : public EwArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  // Answers for navigation jamming alone, with the same strength everywhere and for both teams;
  // other modes read as not jammed.
  double strength_at(int /*team*/, double /*x*/, double /*z*/, std::string_view mode) const override {
    return mode == "nav" ? nav : 0.0;
  }
  std::vector<EwEmitter> get_emitters() const override { return emitters; }
  // The name ends up in the label of a jammer among the enemy emitters, and "?" would make an
  // unexpected mode show there.
  std::string mode_name(std::string_view mode) const override { return mode == "radar" ? "雷达干扰" : "?"; }

  double nav = 0.0;
  // Handed out as the test filled it, so the unit pointers inside must stay valid while air() may
  // ask for the list.
  std::vector<EwEmitter> emitters;
};

class AirMissionTest : public AirFixture {
 protected:
  void SetUp() override {
    AirFixture::SetUp();
    add_kind("ru_sam_site", "ru", "sam");
    add_kind("us_aa", "us", "aa");
    add_kind("ru_heli", "ru", "heli", 60);
    // Installed after the base SetUp, so that it replaces whatever that put there.
    game.ew = std::make_unique<StubEw>();
  }

  void add_kind(const char* id, const char* side, const char* kind, double fly = 0) {
    UnitType type;
    type.id = id;
    type.name = std::string(id) + " 单位";
    type.side = side;
    type.kind = kind;
    // Ground types keep the default value of UnitType instead of being given an explicit zero.
    if (fly > 0) type.fly = fly;
    map.roster.push_back(type);
    map.roster_by_id = index_roster(map.roster);
  }

  // The cast is unchecked and relies on game.ew still being the stub installed in SetUp.
  StubEw& ew() { return static_cast<StubEw&>(*game.ew); }

  Unit& spawn(const char* type, double x, double z, int team) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr) << type;
    return *unit;
  }

  // An aircraft placed at a point, heading north, with its aim there too unless given.
  Aircraft& placed(int team, const char* type, const char* loadout, double x, double z) {
    // The coordinates given here become the aim of the sortie; the aircraft itself is moved to the
    // same point afterwards.
    Aircraft& craft = sortie(team, type, loadout, x, z);
    craft.x = x;
    craft.z = z;
    craft.heading = 0;
    return craft;
  }

  // Returns the first weapon of the type as a live reference, so later changes to ammunition and
  // cooldown show through it. Tests that need a fixed state copy the result. When nothing matches,
  // the failure is recorded and the first weapon stands in, which requires a loadout that is not
  // empty.
  const AirWeapon& weapon_of(const Aircraft& craft, const char* type) {
    for (const AirWeapon& weapon : craft.weapons) {
      if (weapon.type == type) return weapon;
    }
    ADD_FAILURE() << "no " << type;
    return craft.weapons.front();
  }
};

TEST_F(AirMissionTest, GunBurstHitChanceAndDamageBySoftOrArmouredTarget) {
  struct Case {
    const char* target;
    float chance;
    double damage;
  };
  const Case cases[] = {{"ru_inf", 0.72f, 81}, {"ru_tank", 0.45f, 32}, {"ru_radar", 0.72f, 81}};
  for (const Case& c : cases) {
    Aircraft& craft = placed(0, "us_a10", "cas", 9000, 9000);
    Unit& target = spawn(c.target, 9300, 9000, 1);
    int hits = 0;
    int misses = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      // Refilled for each burst: forty hits of 81 would come to 3240 and kill the target long
      // before the last seed.
      target.hp = target.max_hp = 1000;
      game.rng.seed(seed);
      // A copy of the freshly seeded generator makes the same draw as the burst will, without
      // advancing the game's own. If the burst drew more or less than once, the two states would
      // differ at the end.
      Rng probe = game.rng;
      const bool hit = probe.randf() <= c.chance;
      const int before = air().get_stats(0).hits;
      air()._fire_gun(craft, weapon_of(craft, "gun"), target);
      EXPECT_DOUBLE_EQ(target.hp, hit ? 1000 - c.damage : 1000) << c.target << " seed " << seed;
      EXPECT_EQ(air().get_stats(0).hits, before + (hit ? 1 : 0));
      EXPECT_EQ(game.floaters.back().text, hit ? fmt::format("-{}", static_cast<int>(c.damage)) : "未命中");
      EXPECT_EQ(game.rng.state(), probe.state()) << "one draw per burst";
      (hit ? hits : misses)++;
    }
    // Guards the loop above: had the forty seeds produced only hits or only misses, one half of
    // the expectations would never have run.
    EXPECT_GT(hits, 0) << c.target;
    EXPECT_GT(misses, 0) << c.target;
    air()._destroy_aircraft(craft, "shot");
  }
}

TEST_F(AirMissionTest, DamageThatEmptiesHitPointsKillsAndCountsForTheFiringTeam) {
  Unit& squad = spawn("ru_inf", 9000, 9000, 1);
  // Below the 81 points of damage, so one call empties it; that single call counts both as a hit
  // and as a kill.
  squad.hp = 50;
  air()._hurt_unit(&squad, 81, 0);
  EXPECT_TRUE(squad.dead);
  EXPECT_EQ(air().get_stats(0).hits, 1);
  EXPECT_EQ(air().get_stats(0).kills, 1);
  air()._hurt_unit(&squad, 81, 0);
  EXPECT_EQ(air().get_stats(0).hits, 1) << "a dead unit takes nothing more";
}

TEST_F(AirMissionTest, StrikePicksTheLowestWeightedDistanceAmongEnemiesNearAimOrAircraft) {
  // Aim at (10000, 10000); the aircraft 1000 m south of it.
  Aircraft& craft = placed(0, "us_a10", "cas", 10000, 9000);
  craft.aim = {10000, 10000};
  spawn("us_inf", 10000, 10050, 0);                     // friendly
  spawn("ru_inf", 13000, 10000, 1);                     // near neither aim nor aircraft
  // The scores fit 0.55 times the distance to the aim plus 0.45 times the distance to the
  // aircraft. Here that is 0.55 * 1700 + 0.45 * 700 = 1250; for the squad on the next line it is
  // 0.55 * 400 + 0.45 * 1077 = 705, and the lower score wins.
  Unit& near_craft = spawn("ru_tank", 10000, 8300, 1);  // 700 m from the aircraft: scores 1250
  Unit& near_aim = spawn("ru_inf", 10400, 10000, 1);    // 400 m from the aim: scores 705
  // At 10 m from the aim this squad would score about 460 and win, but it rides in another unit
  // and is passed over. So is the helicopter placed right on the aim.
  Unit& riding = spawn("ru_inf", 10000, 10010, 1);
  riding.riding = &near_craft;
  Unit& heli = spawn("ru_heli", 10000, 10000, 1);
  (void)heli;
  air()._tick_strike(craft, 0.1);
  ASSERT_EQ(craft.target_unit, &near_aim);
  // Held however far it goes, dropped once dead.
  near_aim.x = 16000;
  air()._tick_strike(craft, 0.1);
  EXPECT_EQ(craft.target_unit, &near_aim);
  near_aim.dead = true;
  air()._tick_strike(craft, 0.1);
  // The tank is 1700 m from the aim but 700 m from the aircraft, and being near one of the two is
  // enough.
  EXPECT_EQ(craft.target_unit, &near_craft);
}

TEST_F(AirMissionTest, WithoutTargetsBombsFallOnTheAimOncePerSecondWhileWithinTwoHundredFortyMetres) {
  Aircraft& craft = placed(0, "us_a10", "cas", 10000, 10000);
  int released = 0;
  for (int i = 0; i < 25; ++i) {
    // Put back before each step, since the step itself flies the aircraft onwards.
    craft.x = 10000;  // held over the aim
    craft.z = 10000 - 100;
    step();
    released = air().get_stats(0).bombs;
    if (i == 9) {
      EXPECT_EQ(released, 1);
    }
    if (i == 10) {
      EXPECT_EQ(released, 2) << "1.0 s after the first";
    }
  }
  // The releases fall on the steps with i = 0, 10 and 20.
  EXPECT_EQ(released, 3);
  EXPECT_EQ(weapon_of(craft, "gun").ammo, 6) << "no target for the gun";
  craft.z = 10000 - 600;
  // Twelve steps outlast the one-second interval and one of the four bombs is still on board, so
  // distance is what holds it back.
  for (int i = 0; i < 12; ++i) {
    craft.x = 10000;
    craft.z = 10000 - 600;
    step();
  }
  EXPECT_EQ(air().get_stats(0).bombs, 3) << "held outside 240 m of the aim";
}

TEST_F(AirMissionTest, GuidedBombUnderNavigationJammingSpreadsWiderAndNeverBeyondTheCap) {
  ew().nav = 0.5;
  game.player_team = 0;
  Aircraft& craft = placed(0, "us_f35", "strike", 10000, 10000);
  const AirWeapon& jdam = weapon_of(craft, "bomb");
  // Jamming of strength 0.5 widens the normal 35 m to 50.75 m, which puts the cap of 2.6 sigma at
  // 131.95 m.
  const double sigma = 35 * 1.45;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    game.rng.seed(seed);
    Rng probe = game.rng;
    // The draw for x comes before the one for z; with the order swapped the prediction would no
    // longer match the bomb.
    double ox = probe.randfn(0.0f, static_cast<float>(sigma));
    double oz = probe.randfn(0.0f, static_cast<float>(sigma));
    const double miss = std::hypot(ox, oz);
    if (miss > 2.6 * sigma) {
      // Both parts shrink by the same factor, which keeps the direction of the miss. An offset of
      // (120, 90) is 150 m long and becomes about (105.6, 79.2), exactly on the cap.
      ox *= 2.6 * sigma / miss;
      oz *= 2.6 * sigma / miss;
    }
    air()._drop_bomb(craft, jdam, 10000, 10000);
    const AirBomb& bomb = air().get_bombs().back();
    EXPECT_NEAR(bomb.x, 10000 + ox, 1e-9) << seed;
    EXPECT_NEAR(bomb.z, 10000 + oz, 1e-9) << seed;
    EXPECT_LE(std::hypot(bomb.x - 10000, bomb.z - 10000), 2.6 * sigma + 1e-9);
    EXPECT_TRUE(bomb.gps);
    EXPECT_EQ(bomb.ammo, "ATGM");
    EXPECT_DOUBLE_EQ(bomb.power, 190);
    EXPECT_DOUBLE_EQ(bomb.timer, 0.75);
  }
}

TEST_F(AirMissionTest, NavigationJammingToastAtMostOnceEveryThreeSecondsPerAircraft) {
  ew().nav = 0.5;
  game.player_team = 0;
  Aircraft& craft = placed(0, "us_f35", "strike", 10000, 10000);
  craft.aim = {3000, 3000};  // far away: only the releases below
  // A copy, so the ticks between the releases cannot change the weapon that is passed in.
  const AirWeapon jdam = weapon_of(craft, "bomb");
  const std::string warning = "导航受扰：卫星制导炸弹精度下降";
  air()._drop_bomb(craft, jdam, 10000, 10000);
  EXPECT_EQ(game.toast_text, warning);
  game.toast_text.clear();
  // The interval runs down in the aircraft's own tick, so 29 ticks give 2.9 s and the one after
  // the silent release completes 3.0 s.
  for (int i = 0; i < 29; ++i) air()._tick_aircraft(craft, 0.1);
  air()._drop_bomb(craft, jdam, 10000, 10000);
  EXPECT_EQ(game.toast_text, "") << "2.9 s after the first";
  air()._tick_aircraft(craft, 0.1);
  air()._drop_bomb(craft, jdam, 10000, 10000);
  EXPECT_EQ(game.toast_text, warning);
  // An unguided bomb under the same jamming, or the enemy's aircraft, warns no one.
  Aircraft& a10 = placed(0, "us_a10", "cas", 9000, 9000);
  game.toast_text.clear();
  // The interval belongs to each aircraft, so this silence is due to the unguided bomb and not to
  // the warning given for the other one.
  air()._drop_bomb(a10, weapon_of(a10, "bomb"), 9000, 9000);
  EXPECT_EQ(game.toast_text, "");
}

TEST_F(AirMissionTest, PatrolFindsStealthyAircraftOnlyWithinItsRangeTimesStealth) {
  struct Case {
    const char* what;
    double distance;
    bool found;
  };
  // The AIM-120 reaches 2400 m: a stealth 0.55 aircraft is found within 1320 m, a helicopter within 2400 m.
  const Case cases[] = {{"plane", 1310, true}, {"plane", 1330, false}, {"heli", 2390, true}, {"heli", 2410, false}};
  Aircraft& patrol = placed(0, "us_f35", "cap", 5000, 5000);
  patrol.aim = {5000, 5000};
  for (AirWeapon& weapon : patrol.weapons) weapon.cd = 100;  // searching only
  Aircraft& enemy = placed(1, "ru_su34", "cap", 19000, 19000);
  enemy.stealth = 0.55;
  Unit& heli = spawn("ru_heli", 19000, 1000, 1);
  for (const Case& c : cases) {
    const bool plane = std::string(c.what) == "plane";
    // The target that is not being tested waits in a far corner, where it cannot be found instead.
    enemy.x = plane ? 5000 + c.distance : 19000;
    enemy.z = plane ? 5000 : 19000;
    heli.x = plane ? 19000 : 5000 + c.distance;
    heli.z = plane ? 1000 : 5000;
    // A target once found is kept, so without this the result of one case would carry over into
    // the next.
    patrol.target_air = {};
    air()._tick_cap(patrol, 0.001);
    EXPECT_EQ(!patrol.target_air.empty(), c.found) << c.what << " " << c.distance;
    if (c.found) {
      EXPECT_EQ(patrol.target_air.kind, c.what);
    }
    // The tick may move the patrol a little, and the cases lie only 10 m either side of the limit.
    patrol.x = 5000;
    patrol.z = 5000;
  }
}

TEST_F(AirMissionTest, PatrolFiresEveryReadyMissileInRangeAndGoesHomeWhenEmpty) {
  Aircraft& patrol = placed(0, "us_f35", "cap", 5000, 5000);
  Aircraft& enemy = placed(1, "ru_su34", "cap", 6000, 5000);
  game.player_team = 1;
  air()._tick_cap(patrol, 0.001);
  // The radar and the infrared missile leave in the same tick, since each weapon has its own
  // cooldown.
  EXPECT_EQ(air().get_stats(0).aam_fired, 2);
  ASSERT_EQ(air().missiles().size(), 2u);
  const AirMissile& radar = *air().missiles()[0];
  const AirMissile& ir = *air().missiles()[1];
  EXPECT_EQ(radar.seeker, "radar");
  EXPECT_EQ(ir.seeker, "ir");
  EXPECT_EQ(radar.target_kind, "plane");
  // Aircraft are tracked by id and not by pointer, so a missile can find out that its target is
  // gone.
  EXPECT_EQ(radar.target_id, enemy.id);
  // The tolerance allows for the small movement during the tick; 1000 m take about 2.083 s at 480
  // m/s and 2.778 s at 360 m/s.
  EXPECT_NEAR(radar.T, 1000.0 / 480, 1e-3);
  EXPECT_NEAR(ir.T, 1000.0 / 360, 1e-3);
  EXPECT_DOUBLE_EQ(radar.dmg, 180);
  // The countermeasure moment is still to come, unlike for anti-radiation missiles, which start
  // with it marked as done.
  EXPECT_FALSE(radar.cm_done);
  EXPECT_GT(enemy.rwr_t, 0.0) << "the target's player is warned";
  // Empty racks: nothing is found any more and the next step turns for home.
  for (AirWeapon& weapon : patrol.weapons) weapon.ammo = 0;
  patrol.target_air = {};
  air()._tick_cap(patrol, 0.001);
  EXPECT_TRUE(patrol.target_air.empty());
  air()._tick_aircraft(patrol, 0.1);
  EXPECT_EQ(patrol.state, "rtb");
}

TEST_F(AirMissionTest, PatrolForgetsATargetThatLeftTheAir) {
  Aircraft& patrol = placed(0, "us_f35", "cap", 5000, 5000);
  // At 3000 m the enemy is beyond the 2400 m at which a patrol could find it anew, so keeping it
  // shows that a held target is not tested for range again.
  Aircraft& enemy = placed(1, "ru_su34", "cap", 8000, 5000);
  patrol.target_air = {"plane", enemy.id, nullptr};
  // Keeps the patrol from firing, so that the target can change only through the loss of the
  // aircraft.
  for (AirWeapon& weapon : patrol.weapons) weapon.cd = 5;
  air()._tick_cap(patrol, 0.001);
  EXPECT_EQ(patrol.target_air.id, enemy.id) << "held beyond detection range";
  air()._destroy_aircraft(enemy, "shot");
  air()._tick_cap(patrol, 0.001);
  EXPECT_TRUE(patrol.target_air.empty());
}

TEST_F(AirMissionTest, RadarHunterFiresAtARadiatingRadarAndLetsGoWhenItFallsSilent) {
  Aircraft& hunter = placed(0, "us_f35", "sead", 5000, 5000);
  hunter.aim = {5000, 5000};
  Unit& radar = spawn("ru_radar", 7000, 5000, 1);
  radar.deployed = true;
  air()._tick_sead(hunter, 0.001);
  EXPECT_EQ(air().get_stats(0).arm_fired, 1);
  ASSERT_EQ(air().missiles().size(), 1u);
  const AirMissile& arm = *air().missiles()[0];
  EXPECT_EQ(arm.kind, "arm");
  EXPECT_EQ(arm.target_kind, "radar");
  EXPECT_EQ(arm.target_unit, &radar);
  EXPECT_TRUE(arm.cm_done);
  EXPECT_DOUBLE_EQ(arm.T, 3.6) << "2000 m at 520 m/s, capped";
  EXPECT_TRUE(air()._arm_target_active(arm));
  // Each flag is raised alone and lowered again, which proves that either one is enough to silence
  // the radar. Both the hunter's choice and the missile's check follow the present state, so the
  // radar can be picked again afterwards.
  for (bool Unit::*silence : {&Unit::radar_off, &Unit::moving}) {
    radar.*silence = true;
    EXPECT_FALSE(air()._sead_pick(hunter).has_value());
    EXPECT_FALSE(air()._arm_target_active(arm));
    radar.*silence = false;
  }
  EXPECT_TRUE(air()._sead_pick(hunter).has_value());
}

TEST_F(AirMissionTest, RadarHunterIgnoresEmittersFarFromBothItsAimAndItself) {
  struct Case {
    double from_aim, from_craft;
    bool chosen;
  };
  // An emitter qualifies by either distance. The limit from the aim lies between 2390 and 2500 m,
  // the one from the aircraft between 2790 and 2900 m, and the first case fails both.
  const Case cases[] = {{2500, 2900, false}, {2390, 4000, true}, {4000, 2790, true}};
  // Aim and aircraft on the x axis, 3000 m apart; the radar placed by its two distances.
  Aircraft& hunter = placed(0, "us_f35", "sead", 5000, 5000);
  const double base = 3000;
  hunter.aim = {5000 + base, 5000};
  Unit& radar = spawn("ru_radar", 0, 0, 1);
  radar.deployed = true;
  for (const Case& c : cases) {
    // The law of cosines gives the position along the line from aircraft to aim, and Pythagoras
    // the offset across it. For 2500 and 2900 the radar sits 1860 m along and about 2225 m across.
    // The two distances must form a triangle with the 3000 m base, or the square root below has no
    // real result.
    const double along = (c.from_craft * c.from_craft - c.from_aim * c.from_aim + base * base) / (2 * base);
    radar.x = 5000 + along;
    radar.z = 5000 + std::sqrt(c.from_craft * c.from_craft - along * along);
    EXPECT_EQ(air()._sead_pick(hunter).has_value(), c.chosen) << c.from_aim << " " << c.from_craft;
  }
}

TEST_F(AirMissionTest, AntiRadiationWarningForOneRadarAtMostOnceEveryFourSeconds) {
  game.player_team = 1;
  Aircraft& hunter = placed(0, "us_f35", "sead", 5000, 5000);
  Unit& radar = spawn("ru_radar", 6000, 5000, 1);
  radar.deployed = true;
  // The radar has to be deployed by now, since the optional result is dereferenced without a
  // check.
  const EmitterInfo target = *air()._emitter_info(&radar, "radar");
  const AirWeapon harm = weapon_of(hunter, "arm");
  const std::string warning = "反辐射告警：敌方反辐射导弹来袭！目标：炮位侦察雷达（可「雷达关机」规避）";
  air()._fire_arm(hunter, harm, target, 1000);
  EXPECT_EQ(game.toast_text, warning);
  game.toast_text.clear();
  // The interval is measured on the game clock, so moving the clock is enough and nothing flies
  // meanwhile.
  game.clock += 3.9;
  air()._fire_arm(hunter, harm, target, 1000);
  EXPECT_EQ(game.toast_text, "");
  // The silent launch at 3.9 s must not restart the interval, otherwise this one at 4.0 s would
  // stay silent too.
  game.clock += 0.1;
  air()._fire_arm(hunter, harm, target, 1000);
  EXPECT_NE(game.toast_text, "");
}

TEST_F(AirMissionTest, EnemyEmittersListRadiatingRadarsAndJammersOnly) {
  Unit& ir_aa = spawn("us_aa", 5000, 5000, 0);
  Unit& sam = spawn("ru_sam_site", 5100, 5000, 1);
  Unit& idle_radar = spawn("ru_radar", 5200, 5000, 1);
  Unit& radar_aa = spawn("ru_aa", 5300, 5000, 1);
  Unit& jammer = spawn("ru_ew", 5400, 5000, 1);
  Unit& own_sam = spawn("ru_sam_site", 5500, 5000, 1);
  // Moving is the one thing that sets this unit apart from the other launcher, and it keeps it off
  // the list.
  own_sam.moving = true;
  jammer.emitting = true;
  jammer.ew_mode = "radar";
  // The jammer needs its entry in the stub's list as well as the flags on the unit.
  ew().emitters = {{&jammer, 1, jammer.x, jammer.z, "radar", 1800, 1}};
  (void)idle_radar;

  const std::vector<EmitterInfo> against_us = air().get_enemy_emitters(0);
  // Stops the test on a wrong count, because the lines below index the list directly. The radar
  // that was never deployed is among those left out.
  ASSERT_EQ(against_us.size(), 3u);
  EXPECT_EQ(against_us[0].unit, &sam);
  EXPECT_EQ(against_us[0].kind, "sam");
  EXPECT_EQ(against_us[1].unit, &radar_aa);
  EXPECT_EQ(against_us[1].kind, "radar");
  EXPECT_EQ(against_us[2].unit, &jammer);
  EXPECT_EQ(against_us[2].label, "电子战车·雷达干扰");
  // The infrared air defence of the other side never radiates.
  EXPECT_TRUE(air().get_enemy_emitters(1).empty());
  // Makes sure that a switched-off radar is not the reason for the answer.
  ir_aa.radar_off = false;
  EXPECT_FALSE(air()._is_radar_emitter_unit(&ir_aa));
}

// The whole sortie in battle ticks: the close-support jet finds the targets at its aim, spends its gun
// and bombs on them, flies home and its airframe is ready again after rearming.
TEST_F(AirMissionTest, CloseSupportSortieAttacksReturnsAndRearms) {
  // Without computer players no other orders interfere with the sortie.
  game.ai_states.clear();
  game.map_size = 6000;  // the corridor within the jet's fuel
  spawn("us_inf", 5800, 5800, 0).rounds = 0;  // keeps the battle going
  Unit& tank = spawn("ru_tank", 3000, 3000, 1);
  Unit& squad = spawn("ru_inf", 3040, 3030, 1);
  // The targets cannot shoot, so the jet survives to fly home.
  tank.rounds = squad.rounds = 0;
  const std::string id = sortie(0, "us_a10", "cas", 3000, 3000).id;
  const Aircraft* craft = air().aircraft_by_id(id);
  int ticks = 0;
  // The limit of 130 s of battle ends the loop even if the jet never lands.
  while (air().aircraft_by_id(id) && ticks < 1300) {
    // Read before the tick, because the turn for home is expected in the tick after the last
    // weapon ran empty.
    const bool armed = craft->weapons[0].ammo > 0 || craft->weapons[1].ammo > 0;
    game.tick(0.1);
    ++ticks;
    // The lookup comes first: once the aircraft has landed it is removed, and craft must not be
    // dereferenced any more.
    if (!armed && air().aircraft_by_id(id)) {
      EXPECT_EQ(craft->state, "rtb");
    }
  }
  EXPECT_EQ(air().aircraft_by_id(id), nullptr);
  EXPECT_EQ(air().get_stats(0).returns, 1);
  EXPECT_EQ(air().get_stats(0).bombs, 4);
  // Hits depend on chance and bombs scatter, so damage to either of the two is enough.
  EXPECT_TRUE(tank.hp < tank.max_hp || squad.hp < squad.max_hp);
  EXPECT_EQ(air().available_count(0, "us_a10"), 2);
  // The loop ends in the very tick of the landing, so at most about one tick of the 30 s has
  // passed.
  EXPECT_NEAR(air().rearm_eta(0, "us_a10"), 30.0, 0.11);
}

}  // namespace

}  // namespace quarn
