/*
 * Checks air strikes, artillery shells and blasts by driving one game object directly and reading
 * its state back. A strike is armed by a request, paid for on confirmation, flies a timed pass
 * and, at half-time, is either intercepted or drops four bombs. Shells and bombs land as ticks
 * advance, and blast effects are read from hit points, hit counts and the logs of recording
 * doubles. Random outcomes are pinned by reseeding or by drawing from a copy of the game's
 * generator, so the number and order of draws matter.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "ordnance_fixture.h"
#include "recording_services.h"
#include "sim/battle_time.h"

namespace quarn {
namespace {

class GameOrdnanceTest : public OrdnanceFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    start("us");
    // One jet copy is enough to confirm a single strike, and a used count of 1 exhausts it.
    game.player_deck = deck_of({{"us_jet", 1}, {"us_tank", 2}});
  }

  // Runs a pass up to the tick before its half-time and gives the generator as it stands then.
  Rng run_to_half_time(double x, double z) {
    game._call_airstrike(*map.unit_type("us_jet"), x, z, 0);
    // The loop stops when one more 0.05 s step would reach half of T, so the caller's next
    // tick(0.05) is the one that settles interception and bomb release. With T = 13.465 s the half
    // is about 6.73 s, and a pass counted from zero waits at 6.70 s. Callers must keep to the same
    // step.
    const double half = game.strikes.front().T / 2.0;
    while (!time_reached(game.strikes.front().t + 0.05, half)) game.tick(0.05);
    // Returned by value, so a caller can draw from it without moving the game's own sequence.
    return game.rng;
  }
};

TEST_F(GameOrdnanceTest, ArmingAndConfirmingAStrikePaysOnceAndStartsOnePass) {
  // A deployment is already pending here, because arming a strike has to replace it rather than
  // leave both waiting for the same click.
  game.pending_air = PendingAir{0, "us_a10", "cas"};
  ASSERT_TRUE(game.request_airstrike("us_jet"));
  EXPECT_EQ(game.pending_strike_type, "us_jet");
  EXPECT_FALSE(game.pending_air);
  EXPECT_EQ(game.toast_text, "点击地面选择空袭目标");

  ASSERT_TRUE(game.confirm_airstrike(9000, 12000));
  EXPECT_EQ(game.pending_strike_type, "");
  EXPECT_EQ(game.used_avail["us_jet"], 1);
  // The 150 points are charged on confirmation, together with the used copy. Confirming again
  // fails because the first call emptied pending_strike_type.
  EXPECT_DOUBLE_EQ(game.war_points, 900 - 150);
  ASSERT_EQ(game.strikes.size(), 1u);
  EXPECT_EQ(game.strikes.front().def, map.unit_type("us_jet"));
  EXPECT_EQ(game.strikes.front().team, 0);
  EXPECT_TRUE(game.toast_text.starts_with("我方空袭来袭 · 方位 ")) << game.toast_text;
  EXPECT_FALSE(game.confirm_airstrike(9000, 12000)) << "nothing armed any more";
}

TEST_F(GameOrdnanceTest, StrikeRefusals) {
  struct Case {
    const char* name;
    const char* type;
    double points;
    int used;
    const char* toast;
  };
  // An empty toast means the refusal is silent: a type that is no plane, or not known, gives the
  // player no message. The jet costs 150, so 149 is one point short.
  const Case cases[] = {
      {"not a plane", "us_tank", 900, 0, ""},
      {"unknown type", "us_nothing", 900, 0, ""},
      {"no copy left", "us_jet", 900, 1, "没有可用次数了"},
      {"too few points", "us_jet", 149, 0, "战场点数不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that a message from the row before cannot satisfy this one.
    game.toast_text.clear();
    game.war_points = c.points;
    game.used_avail["us_jet"] = c.used;
    EXPECT_FALSE(game.request_airstrike(c.type));
    EXPECT_EQ(game.pending_strike_type, "");
    EXPECT_EQ(game.toast_text, c.toast);
  }
  game.used_avail["us_jet"] = 0;
  game.ended = true;
  EXPECT_FALSE(game.request_airstrike("us_jet"));
}

TEST_F(GameOrdnanceTest, OnlineConfirmationQueuesTheCommandAndPaysNothing) {
  ASSERT_TRUE(game.request_airstrike("us_jet"));
  // Switched on only after arming, so the confirmation alone takes the online path.
  game.online = true;
  ASSERT_TRUE(game.confirm_airstrike(100, 200));
  EXPECT_TRUE(game.strikes.empty());
  EXPECT_DOUBLE_EQ(game.war_points, 900);
  // The command waits under the input delay instead of running at once, which is why no pass
  // exists and the 900 points are untouched.
  const auto& queued = game.online_local_outbox[game.online_input_delay];
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued.front(), (Json{{"a", "airstrike"}, {"id", "us_jet"}, {"x", 100.0}, {"z", 200.0}}));
}

TEST_F(GameOrdnanceTest, PassLengthFollowsTheMapSize) {
  struct Case {
    double map_size;
    double duration;
  };
  // Each duration is twice a half-length divided by 1010. The half-length does not simply scale
  // with the map: at size 3000 it is 3200, longer than the map itself, and at 20000 it is only
  // 6800.
  const Case cases[] = {
      {20000, 2 * 6800 / 1010.0},  // 13.465 s
      {8000, 2 * 6000 / 1010.0},
      {3000, 2 * 3200 / 1010.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_size);
    game.strikes.clear();
    game.bombs.clear();
    game.map_size = c.map_size;
    game._call_airstrike(*map.unit_type("us_jet"), 5000, 5000, 0);
    ASSERT_EQ(game.strikes.size(), 1u);
    EXPECT_NEAR(game.strikes.front().T, c.duration, 1e-9);
    // This reference points into strikes and must not be read after the run below, which removes
    // the pass.
    const PlaneStrike& pass = game.strikes.front();
    EXPECT_GE(pass.alt, 560);
    EXPECT_LT(pass.alt, 700);
    EXPECT_NEAR(std::hypot(pass.dx, pass.dz), 1.0, 1e-12);
    // Half a second beyond the pass also leaves time for the bombs dropped at half-time to land,
    // so both lists must be empty.
    run(c.duration + 0.5);
    EXPECT_TRUE(game.strikes.empty());
    EXPECT_TRUE(game.bombs.empty());
  }
  EXPECT_NEAR(2 * 6800 / 1010.0, 13.465, 5e-4);
}

TEST_F(GameOrdnanceTest, InterceptionNeedsAHostileAntiAirUnitInReach) {
  // ru_sam reaches 3000 m, so a pass is in its reach within 3450 m.
  struct Case {
    const char* name;
    const char* type;
    double distance;
    int team;
    bool dead;
    bool draws;
  };
  // The strike belongs to team 0. Rows 3400 and 3500 straddle the 3450 m limit, while team 2 shows
  // that a different team number alone does not make a unit hostile. The last two rows stand at
  // 100 m, so distance cannot be what rules them out.
  const Case cases[] = {
      {"hostile anti-air in reach", "ru_sam", 3400, 1, false, true},
      {"beyond 1.15 x range", "ru_sam", 3500, 1, false, false},
      {"allied attacker of the other team number", "ru_sam", 1000, 2, false, false},
      {"no anti-air weapon", "ru_aa_gun", 100, 1, false, false},
      {"dead", "ru_sam", 100, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.units.clear();
    game.strikes.clear();
    game.bombs.clear();
    Unit& defender = put(c.type, 5000 + c.distance, 5000, c.team);
    defender.dead = c.dead;
    seed_first_draw([](double) { return true; });
    Rng before = run_to_half_time(5000, 5000);
    // Drawn from a copy, this is the very number the next tick will use for interception, and the
    // game's generator stays where it was.
    const double interception = Rng(before).randf();
    game.tick(0.05);
    if (!c.draws) {
      EXPECT_EQ(game.bombs.size(), 4u) << "no interception draw, two draws per bomb";
      // Four bombs at two draws each make eight. An extra interception draw would leave the game's
      // generator one step further on, and the states would differ.
      Rng expected = before;
      for (int i = 0; i < 8; ++i) expected.randf();
      EXPECT_EQ(game.rng.state(), expected.state());
      continue;
    }
    // Whichever side of 0.7 the draw falls on, the outcome must agree with it; the next test
    // forces both sides.
    if (interception < 0.7) {
      EXPECT_TRUE(game.bombs.empty());
      EXPECT_TRUE(game.strikes.empty());
      EXPECT_EQ(game.toast_text, "空袭被防空火力拦截");
    } else {
      EXPECT_EQ(game.bombs.size(), 4u);
    }
  }
}

TEST_F(GameOrdnanceTest, InterceptedOnADrawBelowSevenTenths) {
  put("ru_sam", 5000, 5000, 1);
  // With low set, the predicate accepts draws such as 0.69; without it, 0.7 and above.
  for (bool low : {true, false}) {
    SCOPED_TRACE(low);
    game.strikes.clear();
    game.bombs.clear();
    run_to_half_time(5000, 5000);
    // Reseed so that the interception draw itself falls on the wanted side.
    seed_first_draw([low](double draw) { return (draw < 0.7) == low; });
    game.tick(0.05);
    // An intercepted pass vanishes at once without bombs. One that gets through drops its bombs
    // and is still flying after this tick, so both lists are empty or filled together.
    EXPECT_EQ(game.bombs.empty(), low);
    EXPECT_EQ(game.strikes.empty(), low);
  }
}

TEST_F(GameOrdnanceTest, BombsSpareOnlyTheirOwnTeamNumber) {
  Unit& own = put("us_inf", 5000, 5000, 0);
  Unit& ally = put("us_inf", 5010, 5000, 2);
  Unit& enemy = put("ru_inf", 4990, 5000, 1);
  // The bomb belongs to team 0, and its 0.06 s timing is shorter than the 0.1 s step, so one tick
  // brings it down. Team 2 fights on the same side yet is hurt at 10 m, because only an equal team
  // number spares a unit.
  game.bombs.push_back({5000, 5000, 70, 0, "HE", 0.06, 0.06, {5000, 600, 5000}, "b0"});
  game.tick(0.1);
  EXPECT_TRUE(game.bombs.empty());
  EXPECT_DOUBLE_EQ(own.hp, own.max_hp);
  EXPECT_LT(ally.hp, ally.max_hp);
  EXPECT_LT(enemy.hp, enemy.max_hp);
}

TEST_F(GameOrdnanceTest, ArtilleryShellLandsAndDamagesTheEnemyAtTheAimPoint) {
  Unit& gun = put("us_arty", 5000, 5000, 0);
  Unit& enemy = put("ru_inf", 8000, 5000, 1);
  game._fire(gun, enemy);
  ASSERT_EQ(game.shells.size(), 1u);
  EXPECT_DOUBLE_EQ(game.shells.front().to.x, 8000) << "no spread for a tube";
  EXPECT_GE(game.shells.front().T, 0.8);
  // Ten seconds outlast the flight, so the shell must have landed and left the list.
  run(10);
  EXPECT_TRUE(game.shells.empty());
  EXPECT_LT(enemy.hp, enemy.max_hp);
}

TEST_F(GameOrdnanceTest, ShellFlightTimeFromItsArc) {
  Unit& gun = put("us_arty", 5000, 5000, 0);
  game._launch_shell(gun, 7000, 5000, 85, 1.0, 0, "HE");
  const Shell& shell = game.shells.front();
  // Apex clamp(300 + 0.09 x 2000, 320, 1200) = 480 m over flat ground.
  EXPECT_DOUBLE_EQ(shell.apex, 480);
  // One half of the arc covers 480 m and the other 494 m, and the sum below reduces to those two
  // times: sqrt(960 / 220) = 2.089 s plus sqrt(988 / 220) = 2.119 s, about 4.208 s.
  const double leg = std::sqrt(2.0 * 480 / 220);
  EXPECT_NEAR(shell.T, 2 * leg + (std::sqrt(2.0 * 494 / 220) - leg), 1e-9);
}

// Damage of a plain HE blast of power 100 on infantry 50 m away, before any adjustment.
class BlastShareTest : public GameOrdnanceTest {
 protected:
  // The hit is dereferenced unchecked, so the unit must be one that this blast can hurt at 50 m.
  int base_damage(const Unit& unit) {
    return Combat::splash_hit(100, 50, 260, unit, "HE")->dmg;
  }
};

TEST_F(BlastShareTest, HardeningThenCoverThenIgnoredCover) {
  struct Case {
    const char* name;
    double cover;
    double harden;
    double cover_ignore;
    std::function<double(int)> expected;
  };
  // Cover removes half of what it shields: 1 - 0.5 x (1 - 0.22) = 0.61. Ignoring 0.55 of it
  // shrinks the loss from 0.39 to 0.1755, which gives 0.8245. Hardening is rounded before cover
  // applies, and that shows: a base of 37 becomes 22 and then 13, while one combined factor of
  // 0.366 would give 14.
  const Case cases[] = {
      {"in the open", 1.0, 0, 0, [](int d) { return d; }},
      {"garrison", 0.22, 0, 0, [](int d) { return std::round(d * 0.61); }},
      {"garrison, cover ignored 0.55", 0.22, 0, 0.55, [](int d) { return std::round(d * 0.8245); }},
      {"hardened in the open", 1.0, 5, 0, [](int d) { return std::round(d * 0.6); }},
      {"hardened in a garrison", 0.22, 5, 0, [](int d) { return std::round(std::round(d * 0.6) * 0.61); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.units.clear();
    // Placed 50 m from the blast centre to match the distance in base_damage.
    Unit& target = put("ru_inf", 5050, 5000, 1);
    target.cover = c.cover;
    target.harden = c.harden;
    const int base = base_damage(target);
    BlastOptions options;
    options.cover_ignore = c.cover_ignore;
    game.apply_blast(5000, 5000, 100, 0, "HE", nullptr, options);
    EXPECT_DOUBLE_EQ(target.max_hp - target.hp, c.expected(base)) << "base " << base;
  }
}

TEST_F(GameOrdnanceTest, ZeroRadiusDoesNothingNotEvenBuildingDamage) {
  RecordingServices services;
  // The recording arm logs building damage calls, so their absence can be checked as well.
  game.bld_damage = std::make_unique<RecordingArm>(services.log, "bld");
  Unit& enemy = put("ru_inf", 5000, 5000, 1);
  BlastOptions options;
  options.radius_mul = 0;
  // The enemy stands exactly at the centre, where even distance zero must not count as inside a
  // zero radius.
  const BlastResult none = game.apply_blast(5000, 5000, 190, 0, "ATGM", nullptr, options);
  EXPECT_EQ(none.hits + none.kills, 0);
  EXPECT_DOUBLE_EQ(enemy.hp, enemy.max_hp);
  EXPECT_EQ(services.log.count_prefix("damage_at"), 0);

  // The same blast with its radius restored does reach both the unit and the buildings, which
  // proves that the recorder and the target work. The building multiplier is passed on separately,
  // as 0.50.
  options.radius_mul = 1;
  options.building_radius_mul = 0.5;
  game.apply_blast(5000, 5000, 190, 0, "ATGM", nullptr, options);
  EXPECT_EQ(services.log.count_prefix("damage_at 5000 5000 190 false ATGM 0.50"), 1);
  EXPECT_LT(enemy.hp, enemy.max_hp);
}

TEST_F(GameOrdnanceTest, SupportBlastCountsOneHitPerUnitAndSuppressesAround) {
  Unit& heli = put("us_heli", 5000, 5000, 0);
  // At 338 m this unit is outside the 260 m blast radius but inside the suppression reach of 1.6 x
  // 260 = 416 m.
  Unit& near_miss = put("us_inf", 5000 + 1.3 * 260, 5000, 0);
  BlastOptions options;
  options.support = true;
  options.damage_mul = 0.85;
  const double heli_hp = heli.hp;
  // Team -1 matches no unit here, so the two team 0 units are not spared as friends.
  const BlastResult result = game.apply_blast(5000, 5000, 100, -1, "HE", nullptr, options);
  EXPECT_DOUBLE_EQ(heli.hp, heli_hp) << "a flier is blocked";
  EXPECT_EQ(result.hits, 1) << "the helicopter, once";
  EXPECT_EQ(result.kills, 0);
  EXPECT_DOUBLE_EQ(near_miss.hp, near_miss.max_hp);
  // Suppression fades linearly to the edge of its reach: 16 x (1 - 0.8125) = 3.
  EXPECT_NEAR(near_miss.suppress, 100 * 0.16 * (1 - 1.3 / 1.6), 1e-9);

  // Reset so that the plain blast is measured alone; without the support flag it neither counts
  // hits nor suppresses.
  near_miss.suppress = 0;
  EXPECT_EQ(game.apply_blast(5000, 5000, 100, -1, "HE", nullptr).hits, 0) << "plain blasts count no hits";
  EXPECT_DOUBLE_EQ(near_miss.suppress, 0);
}

TEST_F(GameOrdnanceTest, KillsAreCreditedToTheFirer) {
  Unit& gun = put("us_arty", 3000, 5000, 0);
  Unit& enemy = put("ru_inf", 5000, 5000, 1);
  // One hit point left makes any damage fatal, so the test does not depend on the damage formula.
  enemy.hp = 1;
  const BlastResult result = game.apply_blast(5000, 5000, 190, 0, "ATGM", &gun);
  EXPECT_EQ(result.kills, 1);
  EXPECT_TRUE(enemy.dead);
  EXPECT_EQ(gun.kills, 1);
}

TEST_F(GameOrdnanceTest, FireMissionRoundsResolveByPayload) {
  RecordingServices services;
  game.support = std::make_unique<RecordingArm>(services.log, "support");
  // An enemy at the aim point shows that smoke and illumination rounds report no hit even there.
  put("ru_inf", 5000, 5000, 1);
  for (const char* payload : {"smoke", "illum", "blast"}) {
    Shell shell;
    shell.to = {5000, 5000};
    shell.T = 1;
    shell.power = 30;
    shell.ammo = "HE";
    shell.support = true;
    shell.payload = payload;
    // The payload doubles as mission id, so the three logged impacts can be told apart.
    shell.mission_id = payload;
    game.shells.push_back(shell);
  }
  game.tick(1.0);
  EXPECT_TRUE(game.shells.empty());
  ASSERT_EQ(game.smoke_clouds.size(), 1u);
  EXPECT_DOUBLE_EQ(game.smoke_clouds.front().r, 220);
  EXPECT_DOUBLE_EQ(game.smoke_clouds.front().t, 24);
  EXPECT_EQ(services.log.count_prefix("illum 5000 5000 420 22"), 1);
  EXPECT_EQ(services.log.count_prefix("impact smoke 0 0"), 1);
  EXPECT_EQ(services.log.count_prefix("impact illum 0 0"), 1);
  EXPECT_EQ(services.log.count_prefix("impact blast 1 0"), 1);
}

// A world that counts the models taken out of it.
class ReleasingWorld : public RecordingWorld {
 public:
  using RecordingWorld::RecordingWorld;
  // Only counts; the node itself is left untouched.
  void release_model(ModelNode& /*node*/) override { ++released; }
  int released = 0;
};

TEST_F(GameOrdnanceTest, PassModelIsPlacedOnItsLineAndFreedAtTheEndOrAtSetUp) {
  RecordingServices services;
  ReleasingWorld world{services.log};
  game.world_node = &world;
  game.unit_models = &services.models;
  game._call_airstrike(*map.unit_type("us_jet"), 5000, 5000, 1);
  ASSERT_NE(game.strikes.front().mesh, nullptr);
  EXPECT_EQ(services.log.count_prefix("attach"), 1);
  EXPECT_TRUE(game.toast_text.starts_with("敌方空袭来袭")) << game.toast_text;
  run(game.strikes.front().T + 0.1);
  EXPECT_EQ(world.released, 1);

  // This second pass is still in the air when the match is set up again, so the set-up itself has
  // to release its model.
  game._call_airstrike(*map.unit_type("us_jet"), 5000, 5000, 0);
  ASSERT_TRUE(game.setup_match(11, "us"));
  EXPECT_EQ(world.released, 2);
  EXPECT_TRUE(game.strikes.empty());
  // The world and services are locals of this test while game belongs to the fixture and outlives
  // them, so its pointers are dropped here.
  game.world_node = nullptr;
  game.unit_models = nullptr;
}

}  // namespace
}  // namespace quarn
