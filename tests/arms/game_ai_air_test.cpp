/*
 * Checks how a computer-run team picks its air sorties and when it switches its radars off and on
 * again under anti-radiation missiles. Each test starts a battle through the shared fixture, puts
 * units on the map, runs an AI step, and reads back the aircraft, the money, the cooldown or the
 * radar state. The sortie tests use the real air object, while most radar tests replace it with a
 * stub whose missile list the test edits between steps. Radar restore times are measured against
 * the game clock, so tests that depend on them must move the clock forward themselves or run whole
 * battle ticks.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_arms_fixture.h"

namespace quarn {
namespace {

// Missiles in flight as the test sets them; nothing else.
class StubAir : public AirArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  // The pointers lead into the flying vector, so a returned list holds only until that vector is
  // next changed; a push_back may move the missiles.
  std::vector<const AirMissile*> missiles() const override {
    std::vector<const AirMissile*> list;
    for (const AirMissile& missile : flying) list.push_back(&missile);
    return list;
  }
  std::vector<AirMissile> flying;
};

// Builds a missile that counts as a homing threat to the other teams. It keeps a plain pointer to
// the target, so the unit has to outlive it.
AirMissile arm_at(Unit& target, int team) {
  AirMissile missile;
  missile.kind = "arm";
  missile.team = team;
  missile.lch_team = team;
  missile.seeker = "arm";
  missile.target_unit = &target;
  return missile;
}

class GameAiAirTest : public AiArmsFixture {
 protected:
  // The team's aircraft in the air.
  std::vector<const Aircraft*> sorties_of(int team) { return game.air->get_aircraft(team); }

  // Puts missiles in flight as the test sets them in place of the air object.
  StubAir& use_stub_air() {
    // The reference is taken before the move, because the local pointer is null afterwards. The
    // object itself stays in place, so the reference holds until game.air is replaced.
    auto stub = std::make_unique<StubAir>();
    StubAir& air = *stub;
    game.air = std::move(stub);
    return air;
  }
};

TEST_F(GameAiAirTest, DefenderChoosesItsSortie) {
  struct Case {
    const char* name;
    // Runs after start(), because the units it places belong to the battle that start() sets up.
    std::function<void()> field;
    const char* type;
    const char* loadout;
  };
  const Case cases[] = {
      {"ground attack on spotted infantry",
       [this] {
         for (double x : {10300.0, 10400.0, 10500.0}) put("us_inf", 0, x, 11700).spotted = true;
       },
       "ru_su25", "cas"},
      {"precision strike on a spotted armoured cluster",
       [this] {
         // Three spotted units within 100 of each other, as many as in the infantry row; the tanks
         // among them turn the choice from "cas" to "strike".
         for (double x : {10300.0, 10400.0}) put("us_tank", 0, x, 11700).spotted = true;
         put("us_inf", 0, 10350, 11750).spotted = true;
       },
       "ru_su34", "strike"},
      {"fighter against an enemy aircraft first",
       [this] {
         // The spotted tank would be a ground target by itself, so this row shows that the
         // aircraft in the air outranks it.
         put("us_tank", 0, 10300, 11700).spotted = true;
         ASSERT_TRUE(game.air->launch(0, "us_a10", "cas", 9000, 9000).ok);
       },
       "ru_su34", "cap"},
      {"radar hunter against a radiating radar",
       [this] {
         Unit& radar = put("us_radar", 0, 7000, 12000);
         radar.deployed = true;
         radar.spotted = true;
       },
       "ru_su34", "sead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    AiTeamState& state = defender();
    state.money = 2000;
    c.field();
    game._tick_ai_air(1, state);
    const std::vector<const Aircraft*> flying = sorties_of(1);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->type_id, c.type);
    EXPECT_EQ(flying[0]->loadout_id, c.loadout);
    EXPECT_LT(state.money, 2000);
    // A launch sets the configured gap, unlike the 4.0 that follows a step without a launch.
    EXPECT_DOUBLE_EQ(state.air_cd, game.ai_conf->airGap);
  }
}

TEST_F(GameAiAirTest, RestsWhenItCannotFly) {
  struct Case {
    const char* name;
    double money;
    bool visible_enemy;
    double air_cd_after;
  };
  const Case cases[] = {
      {"nothing to attack", 2000, false, 4.0},
      {"too poor for any aircraft", 100, true, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    AiTeamState& state = defender();
    state.money = c.money;
    // In the first row the infantry is on the map but unspotted, which counts as nothing to
    // attack.
    put("us_inf", 0, 10300, 11700).spotted = c.visible_enemy;
    game._tick_ai_air(1, state);
    EXPECT_TRUE(sorties_of(1).empty());
    EXPECT_DOUBLE_EQ(state.air_cd, c.air_cd_after);
    EXPECT_DOUBLE_EQ(state.money, c.money);
  }
}

TEST_F(GameAiAirTest, OnlyTheFightWithRestOverFlies) {
  start();
  AiTeamState& state = defender();
  put("us_inf", 0, 10300, 11700).spotted = true;
  // Target and phase both fit here, so the remaining cooldown alone holds the sortie back.
  state.air_cd = 1.0;
  game._tick_ai_air(1, state);
  EXPECT_TRUE(sorties_of(1).empty());
  state.air_cd = 0.0;
  // The cooldown is spent now and only the phase is wrong; the last call changes nothing but the
  // phase, and launches.
  game.phase = BattlePhase::deploy;
  game._tick_ai_air(1, state);
  EXPECT_TRUE(sorties_of(1).empty());
  game.phase = BattlePhase::fight;
  game._tick_ai_air(1, state);
  EXPECT_EQ(sorties_of(1).size(), 1u);
}

// A computer defender fielding the "us" equipment flies the "us" planes and fires the "us" batteries.
TEST_F(GameAiAirTest, TeamFliesThePlanesOfItsRosterSide) {
  // The list gives the roster sides of team 0 and team 1 in that order, so the defender, team 1,
  // gets "us".
  start("normal", {"ru", "us"});
  AiTeamState& state = defender();
  state.money = 2000;
  for (double x : {10300.0, 10400.0, 10500.0}) put("ru_inf", 0, x, 11700).spotted = true;
  game._tick_ai_air(1, state);
  const std::vector<const Aircraft*> flying = sorties_of(1);
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->type_id, "us_a10");
  const std::vector<const OffmapAsset*> batteries = game.support->get_offmap_assets(1);
  ASSERT_FALSE(batteries.empty());
  EXPECT_EQ(batteries[0]->id, "us_tube_bty");
  EXPECT_EQ(game.support->get_offmap_assets(0)[0]->id, "ru_tube_bty");
}

TEST_F(GameAiAirTest, RadarsSilencedUnderAntiRadiationMissiles) {
  struct Case {
    const char* name;
    const char* type;
    int missile_team;
    const char* kind;
    bool lost_lock;
    bool switched_off;
  };
  // A radar goes off only for a missile of kind "arm" that holds its lock and comes from an enemy
  // team. Seen from team 1, both team 0 and team 2 are enemies.
  const Case cases[] = {
      {"counter-battery radar", "ru_radar", 0, "arm", false, true},
      {"surface-to-air battery", "ru_sam", 2, "arm", false, true},
      {"radar-guided gun", "ru_aa_gun", 0, "arm", false, true},
      {"infrared-guided gun", "us_aa", 0, "arm", false, false},
      {"missile that lost its lock", "ru_radar", 0, "arm", true, false},
      {"own side's missile", "ru_radar", 1, "arm", false, false},
      {"air-to-air missile", "ru_radar", 0, "aam", false, false},
      {"no radar to switch", "ru_tank", 0, "arm", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("hard");
    StubAir& air = use_stub_air();
    Unit& target = put(c.type, 1, 10000, 11000);
    AirMissile missile = arm_at(target, c.missile_team);
    missile.kind = c.kind;
    missile.lost_lock = c.lost_lock;
    // push_back stores a copy, so the row's changes to kind and lock have to be made before it.
    air.flying.push_back(missile);
    game.clock = 100;
    game._ai_air_defense_reaction(1);
    EXPECT_EQ(target.radar_off, c.switched_off);
    // The restore time is set together with the switch-off and stays empty when the radar is left
    // on.
    EXPECT_EQ(target.ai_radar_restore.has_value(), c.switched_off);
  }
}

TEST_F(GameAiAirTest, RadarComesBackEightSecondsAfterTheMissileLosesIt) {
  start("hard");
  StubAir& air = use_stub_air();
  for (auto& [team, state] : game.ai_states) state.reinf_t = 1e9;
  Unit& radar = put("ru_radar", 1, 10000, 11000);
  radar.deployed = true;
  Unit& ordered_off = put("ru_radar", 1, 10500, 11000);
  ordered_off.radar_off = true;  // the player's kind of order: no restore time
  air.flying.push_back(arm_at(radar, 0));
  game.clock = 50;
  game._tick_ai(0.1);
  ASSERT_TRUE(radar.radar_off);
  air.flying.back().lost_lock = true;  // it stopped radiating
  // The radar went off at clock 50. After 79 steps of 0.1 the clock is near 57.9 and it is still
  // off; the 80th step brings it to 58 and the radar back.
  for (int i = 0; i < 79; ++i) {
    game.clock += 0.1;
    game._tick_ai(0.1);
  }
  EXPECT_TRUE(radar.radar_off);
  game.clock += 0.1;
  game._tick_ai(0.1);
  EXPECT_FALSE(radar.radar_off);
  EXPECT_FALSE(radar.ai_radar_restore);
  // Without a restore time the radar stays off, so the AI undoes only its own switch-offs.
  EXPECT_TRUE(ordered_off.radar_off);
}

TEST_F(GameAiAirTest, RadarStaysOffWhileAMissileStillHomes) {
  start("hard");
  StubAir& air = use_stub_air();
  Unit& radar = put("ru_radar", 1, 10000, 11000);
  air.flying.push_back(arm_at(radar, 0));
  game.clock = 50;
  game._ai_air_defense_reaction(1);
  // Long past the restore time, but the missile still holds its lock.
  game.clock = 70;
  game._ai_air_defense_reaction(1);
  EXPECT_TRUE(radar.radar_off);
  // With the missile gone the radar returns at once, still at clock 70, so the earlier call did
  // not move the restore time on.
  air.flying.clear();
  game._ai_air_defense_reaction(1);
  EXPECT_FALSE(radar.radar_off);
}

// The whole exchange in battle ticks: an enemy radar hunter fires at a hard defender's radar, which
// goes silent, so the missile loses it; the radar comes back 8 s later.
TEST_F(GameAiAirTest, RadarHidesFromARadarHunterInBattleTicks) {
  start("hard");
  game.map_size = 6000;  // the corridor within the jet's fuel
  for (auto& [team, state] : game.ai_states) state.reinf_t = 1e9;
  defender().air_cd = 1e9;  // no fighters of its own
  put("us_inf", 0, 5800, 5800).rounds = 0;  // keeps the battle going
  Unit& radar = put("ru_radar", 1, 3000, 3000);
  radar.deployed = true;
  ASSERT_TRUE(game.air->launch(0, "us_f35", "sead", 3000, 3000).ok);
  std::optional<double> off_at;
  std::optional<double> on_at;
  bool missile_seen = false;
  for (int tick = 0; tick < 3000 && !on_at; ++tick) {
    game.tick(0.1);
    // Gathered on each tick, because the missile may be gone when the loop ends.
    for (const AirMissile* missile : game.air->missiles()) missile_seen |= missile->target_unit == &radar;
    if (!off_at && radar.radar_off) off_at = game.clock;
    // Needs off_at first; otherwise the radar's being on at the start would count as its return.
    if (off_at && !radar.radar_off) on_at = game.clock;
  }
  ASSERT_TRUE(missile_seen);
  ASSERT_TRUE(off_at && on_at);
  // Both times are read at tick ends, so the gap may be one tick of 0.1 out.
  EXPECT_NEAR(*on_at - *off_at, 8.0, 0.11);
  EXPECT_FALSE(radar.dead);
  EXPECT_DOUBLE_EQ(radar.hp, radar.max_hp);
}

TEST_F(GameAiAirTest, PlayerTeamsKeepTheirRadarsOn) {
  start("hard");
  StubAir& air = use_stub_air();
  Unit& radar = put("us_radar", 0, 10000, 11000);
  // The same threat that silences team 1's radar, here against team 0, whose radars are left to
  // the player.
  air.flying.push_back(arm_at(radar, 1));
  game._ai_air_defense_reaction(0);
  EXPECT_FALSE(radar.radar_off);
}

}  // namespace
}  // namespace quarn
