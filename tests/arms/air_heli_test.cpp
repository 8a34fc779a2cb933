/*
 * Checks how helicopters get and use their stores: the fill on the first battle tick, rocket
 * salvos, air-to-air missiles, rearming at the supply point and decoys. The fixture puts
 * helicopter types into the roster, spawns units into the shared game and advances it in ticks of
 * 0.1 s, after which the tests read the unit's counters and the team statistics from air().
 * Because the first tick overwrites the stores, a test that needs its own values has to step once
 * before setting them.
 */
#include <cmath>
#include <string>

#include "air_fixture.h"

namespace quarn {

namespace {

class AirHeliTest : public AirFixture {
 protected:
  void SetUp() override {
    AirFixture::SetUp();
    // The first letter of the id decides the side, so xx_heli becomes a "us" type with an id that
    // matches no other case.
    for (const char* id : {"us_heli2", "ru_heli", "ru_heli2", "xx_heli"}) add_heli(id, id[0] == 'r' ? "ru" : "us");
  }

  void add_heli(const char* id, const char* side) {
    UnitType type;
    type.id = id;
    type.side = side;
    type.cat = "air";
    type.kind = "heli";
    type.fly = 60;
    map.roster.push_back(type);
    // Rebuilt from the whole roster after each addition: push_back may move the elements, and a
    // type has to be found by id before spawn can use it.
    map.roster_by_id = index_roster(map.roster);
  }

  Unit& spawn(const char* type, double x, double z, int team) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr) << type;
    return *unit;
  }

  // A us_heli short of everything: hp 100 of 300, 1 round of 12, no rockets or missiles.
  Unit& emptied_heli(double x, double z) {
    Unit& heli = spawn("us_heli", x, z, 0);
    // Has to come before the assignments, because the first tick fills the stores and would undo
    // the zeros below.
    step();
    heli.max_hp = 300;
    heli.hp = 100;
    heli.rounds_max = 12;
    heli.rounds = 1;
    heli.air_rockets = 0;
    heli.air_aam = 0;
    return heli;
  }

  void run(double seconds) {
    // Ten ticks make a second. Rounding keeps an inexact product such as 2.7 * 10 from losing a
    // tick when it is cut to an integer.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) step();
  }
};

TEST_F(AirHeliTest, StoresComeFromTheTypeOnTheFirstFightTickAndOnlyOnce) {
  struct Case {
    const char* type;
    int rockets, aam, flares, chaff;
  };
  const Case cases[] = {{"us_heli", 2, 2, 6, 4},
                        {"us_heli2", 0, 0, 4, 4},
                        {"ru_heli", 2, 0, 6, 4},
                        {"ru_heli2", 2, 2, 6, 4},
                        {"xx_heli", 0, 0, 6, 4}};
  for (const Case& c : cases) {
    // The ru_ types are spawned for team 0 as well, which shows that the stores follow the type
    // and not the team.
    Unit& heli = spawn(c.type, 1000, 1000, 0);
    // Emptied first, so the counts read after the step must have come from the tick and not from
    // spawning.
    heli.air_flares = heli.air_chaff = 0;
    step();
    EXPECT_TRUE(heli.air_init);
    EXPECT_EQ(heli.air_rockets, c.rockets) << c.type;
    EXPECT_EQ(heli.air_rockets_max, c.rockets) << c.type;
    EXPECT_EQ(heli.air_aam, c.aam) << c.type;
    EXPECT_EQ(heli.air_aam_max, c.aam) << c.type;
    EXPECT_EQ(heli.air_flares, c.flares) << c.type;
    EXPECT_EQ(heli.air_chaff, c.chaff) << c.type;
    heli.air_flares = 1;
    step();
    EXPECT_EQ(heli.air_flares, 1) << "never reloaded";
    // Takes this helicopter out of play before the next one appears at the same point.
    heli.dead = true;
  }
}

TEST_F(AirHeliTest, RocketSalvoAtTheNearestSeenEnemyThenCoolsDown) {
  Unit& heli = spawn("us_heli", 5000, 5000, 0);
  Unit& hidden = spawn("ru_inf", 5200, 5000, 1);
  Unit& seen = spawn("ru_inf", 5450, 5000, 1);
  Unit& farther = spawn("ru_inf", 5000, 5700, 1);
  // The hidden squad is nearest at 200 m but carries neither mark, so the salvo must go to this
  // one at 450 m and not to the one at 700 m.
  seen.spotted = true;
  farther.revealed = 3;
  (void)hidden;
  step();
  EXPECT_EQ(heli.air_rockets, 1);
  EXPECT_EQ(air().get_stats(0).heli_rockets, 1);
  ASSERT_EQ(air().get_bombs().size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const AirBomb& rocket = air().get_bombs()[k];
    // The hidden squad stands 250 m from the target, so a 75 m circle cannot be mistaken for a
    // salvo aimed at it.
    EXPECT_LE(std::hypot(rocket.x - seen.x, rocket.z - seen.z), 75 + 1e-9);
    EXPECT_FALSE(rocket.from.has_value());
    EXPECT_DOUBLE_EQ(rocket.power, 58);
    EXPECT_EQ(rocket.ammo, "HE");
  }
  // Each rocket lands 0.06 s after the one before; the list has aged by nothing more than this tick.
  EXPECT_LT(air().get_bombs()[0].timer, air().get_bombs()[3].timer);
  EXPECT_NEAR(air().get_bombs()[3].timer - air().get_bombs()[0].timer, 0.18, 1e-9);
  // These 27 ticks end 2.7 s after the salvo; the single step that follows completes 2.8 s and
  // lets the second one go.
  run(2.7);
  EXPECT_EQ(heli.air_rockets, 1) << "not before 2.8 s";
  step();
  EXPECT_EQ(heli.air_rockets, 0);
  EXPECT_EQ(air().get_stats(0).heli_rockets, 2);
}

TEST_F(AirHeliTest, UnseenEnemiesAreNeverRocketed) {
  Unit& heli = spawn("us_heli", 5000, 5000, 0);
  spawn("ru_inf", 5300, 5000, 1);
  // Taken before the first tick, so the comparison also covers the filling of the stores.
  const std::uint64_t before = game.rng.state();
  run(3);
  EXPECT_EQ(heli.air_rockets, 2);
  EXPECT_EQ(game.rng.state(), before) << "nothing drawn without a target";
}

TEST_F(AirHeliTest, MissileAtAnEnemyHelicopterThatCarriesNoneToFireBack) {
  Unit& ours = spawn("us_heli", 5000, 5000, 0);
  Unit& theirs = spawn("ru_heli", 5500, 5000, 1);
  // Puts the player on the side being shot at, which is what makes the warning toast appear.
  game.player_team = 1;
  step();
  EXPECT_EQ(ours.air_aam, 1);
  EXPECT_EQ(air().get_stats(0).heli_aam_fired, 1);
  EXPECT_EQ(air().get_stats(1).heli_aam_fired, 0);
  ASSERT_EQ(air().missiles().size(), 1u);
  const AirMissile& missile = *air().missiles()[0];
  EXPECT_EQ(missile.kind, "aam");
  EXPECT_EQ(missile.seeker, "ir");
  EXPECT_EQ(missile.target_kind, "heli");
  EXPECT_EQ(missile.target_unit, &theirs);
  // Flight time is distance over speed, 500 / 320 = 1.5625 s.
  EXPECT_DOUBLE_EQ(missile.T, 500.0 / 320);
  EXPECT_DOUBLE_EQ(missile.dmg, 145);
  EXPECT_DOUBLE_EQ(missile.y0, ours.y + 15);
  EXPECT_GT(theirs.air_rwr_t, 0.0) << "the target's player is warned";
  EXPECT_EQ(game.toast_text, "红外告警：敌方导弹来袭！（直升机）");
}

TEST_F(AirHeliTest, TenSecondsAtTheSupplyPointRestoreHitPointsRoundsRocketsAndMissiles) {
  Unit& heli = emptied_heli(game.rally.x + 40, game.rally.z + 20);
  const double hp = heli.hp;
  // Hit points go from 100 to 160 of 300 and rounds from 1 to 11 of 12. Both stay below their
  // caps, so the differences show the true rates of 6 and 1 a second.
  run(10);
  EXPECT_NEAR(heli.hp, hp + 60, 1e-6);
  EXPECT_NEAR(heli.rounds, 11, 1e-6);
  EXPECT_EQ(heli.air_rockets, 1);
  EXPECT_EQ(heli.air_aam, 2);
  EXPECT_NEAR(air().get_stats(0).heli_rearm_s, 10, 1e-6);
  EXPECT_NEAR(heli.rearm_rk, 0.4, 1e-6) << "progress carries on toward the next salvo";
}

TEST_F(AirHeliTest, NoRearmingAwayFromSupplyWhileMovingOrWhenOnlyFlaresAreMissing) {
  struct Case {
    const char* what;
    double dx;
    bool moving;
  };
  const Case cases[] = {{"outside", 3000, false}, {"moving", 40, true}};
  for (const Case& c : cases) {
    Unit& heli = emptied_heli(game.rally.x + c.dx, game.rally.z);
    heli.moving = c.moving;
    run(5);
    EXPECT_DOUBLE_EQ(heli.hp, 100) << c.what;
    EXPECT_EQ(heli.air_rockets, 0) << c.what;
    heli.dead = true;
  }
  Unit& heli = spawn("us_heli", game.rally.x, game.rally.z, 0);
  step();
  heli.air_flares = 0;
  run(3);
  EXPECT_EQ(heli.air_flares, 0);
  // Nothing resets this counter during the test, so zero here also covers the two cases above.
  EXPECT_DOUBLE_EQ(air().get_stats(0).heli_rearm_s, 0);
}

TEST_F(AirHeliTest, HelicopterCountermeasuresOncePerBurnAndNeverBelowZero) {
  Unit& heli = spawn("us_heli", 5000, 5000, 0);
  step();
  heli.air_flares = 1;
  air()._auto_cm_heli(&heli, "ir");
  EXPECT_EQ(heli.air_flares, 0);
  EXPECT_DOUBLE_EQ(heli.air_flare_t, 1.2);
  // Ends the burn by hand, leaving the empty stock as the reason why the next call releases
  // nothing.
  heli.air_flare_t = 0;
  air()._auto_cm_heli(&heli, "ir");
  EXPECT_EQ(heli.air_flares, 0);
  air()._auto_cm_heli(&heli, "radar");
  EXPECT_EQ(heli.air_chaff, 3);
  air()._auto_cm_heli(&heli, "radar");
  EXPECT_EQ(heli.air_chaff, 3) << "the chaff cloud still lasts";
}

// Where the decoys show: the effects object gets a flare or a chaff cloud at each release only.
class DecoyLog : public EffectsService {
 public:
  void clear_transients() override {}
  void spawn_explosion(double, double, double, double, std::string_view) override {}
  void spawn_flare(const MarkPoint& at) override { calls.push_back({"flare", at}); }
  void spawn_chaff(const MarkPoint& at) override { calls.push_back({"chaff", at}); }
  // Releases in the order they were shown, each with its position.
  std::vector<std::pair<std::string, MarkPoint>> calls;
};

TEST_F(AirHeliTest, DecoysShowBelowAircraftAndAboveHelicopters) {
  DecoyLog decoys;
  game.vfx = &decoys;
  Unit& heli = spawn("us_heli", 5000, 5000, 0);
  step();
  heli.air_flares = 1;
  heli.air_chaff = 1;
  air()._auto_cm_heli(&heli, "ir");
  // Adds no entry, since the only flare is gone and still burning; four calls are expected from
  // five requests.
  air()._auto_cm_heli(&heli, "ir");
  air()._auto_cm_heli(&heli, "radar");
  Aircraft craft;
  craft.x = 100;
  craft.y = 900;
  craft.z = 200;
  craft.flares = 1;
  craft.chaff = 1;
  air()._auto_cm_air(craft, "ir");
  air()._auto_cm_air(craft, "radar");
  // Detached before the ASSERT, which may leave the function early: decoys is a local, and game
  // must not keep a pointer to it.
  game.vfx = nullptr;
  ASSERT_EQ(decoys.calls.size(), 4u);
  struct Want {
    const char* kind;
    double y;
  };
  // Helicopter decoys appear 8 m above the unit. For the aircraft at 900 m the flare shows 4 m
  // below and the chaff 3 m below.
  const Want wants[] = {{"flare", heli.y + 8}, {"chaff", heli.y + 8}, {"flare", 896}, {"chaff", 897}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(decoys.calls[i].first, wants[i].kind) << i;
    EXPECT_DOUBLE_EQ(decoys.calls[i].second.y, wants[i].y) << i;
  }
  EXPECT_DOUBLE_EQ(decoys.calls[2].second.x, 100);
}

}  // namespace

}  // namespace quarn
