/*
 * Puts units on a battlefield, triggers abilities through use_ability and checks what that leaves
 * behind: cooldowns in abil_cd, unit timers, smoke clouds, toasts, shots or a queued online
 * command. Time moves only through tick and run, so the seconds in a test add up to the age of a
 * cloud or timer. The cook-off tests share the fixture but hand a ready-made hit to
 * _check_cookoff, and they steer or compare the state of game.rng.
 */
#include <gtest/gtest.h>

#include "ordnance_fixture.h"

namespace quarn {
namespace {

class GameAbilitiesTest : public OrdnanceFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    start("us");
  }
  // A key missing from abil_cd reads as 0, the same as a cooldown that has run out.
  double cooldown(const Unit& unit, const char* key) {
    const auto left = unit.abil_cd.find(key);
    return left == unit.abil_cd.end() ? 0.0 : left->second;
  }
};

TEST_F(GameAbilitiesTest, AbilitiesFollowTheKindsRow) {
  EXPECT_EQ(Game::abilities_of(map.unit_type("us_tank")), (std::vector<std::string_view>{"smoke", "harden"}));
  EXPECT_EQ(Game::abilities_of(map.unit_type("us_truck")), (std::vector<std::string_view>{"burst", "smoke"}));
  EXPECT_TRUE(Game::abilities_of(map.unit_type("us_jet")).empty());
  EXPECT_TRUE(Game::abilities_of(nullptr).empty());
}

TEST_F(GameAbilitiesTest, SmokeBlocksSightAfterOneTickAndIsGoneAfterItsLife) {
  Unit& tank = put("us_tank", 5000, 5000, 0);
  ASSERT_TRUE(game.use_ability(&tank, "smoke"));
  EXPECT_EQ(game.toast_text, "主战坦克 · 烟幕");
  EXPECT_DOUBLE_EQ(cooldown(tank, "smoke"), 35);
  game.tick(0.1);
  EXPECT_FALSE(game._los_clear(4900, 5000, 5100, 5000));
  EXPECT_TRUE(game._los_clear(4000, 4000, 4000, 4200)) << "a line whose midpoint is outside the cloud";
  // 0.1 + 17.8 = 17.9 s leaves the cloud standing, and the next 0.1 s completes its 18 s life, so
  // the two checks pin the expiry to a single step.
  run(17.8);
  EXPECT_EQ(game.smoke_clouds.size(), 1u) << "17.9 s in";
  game.tick(0.1);
  EXPECT_TRUE(game.smoke_clouds.empty()) << "18 s in";
  EXPECT_TRUE(game._los_clear(4900, 5000, 5100, 5000));
}

TEST_F(GameAbilitiesTest, HardenLastsEightSecondsAndCoolsDownFifty) {
  Unit& tank = put("us_tank", 5000, 5000, 0);
  ASSERT_TRUE(game.use_ability(&tank, "harden"));
  EXPECT_DOUBLE_EQ(tank.harden, 8);
  run(7.9);
  EXPECT_GT(tank.harden, 0);
  // Emptied so that the check below can only see text from the refused call, not from the first
  // use.
  game.toast_text.clear();
  EXPECT_FALSE(game.use_ability(&tank, "harden"));
  EXPECT_EQ(game.toast_text, "") << "refused silently while cooling down";
  run(0.1);
  EXPECT_NEAR(tank.harden, 0, 1e-9);
  // 7.9 + 0.1 + 42 = 50 s since the first use, just enough for the cooldown to run out.
  run(42);
  EXPECT_TRUE(game.use_ability(&tank, "harden"));
}

TEST_F(GameAbilitiesTest, Refusals) {
  struct Case {
    const char* name;
    const char* type;
    const char* key;
    int team;
    bool dead;
    const char* toast;
  };
  // The two fire-support rows and the mark without a target explain themselves in a toast; the
  // other four are refused with an empty one.
  const Case cases[] = {
      {"fire-support unit asked for smoke", "us_arty", "smoke", 0, false, "间瞄火炮请用「支援」面板或选中后的「火力任务」呼叫"},
      {"fire-support unit asked for burst", "us_arty", "burst", 0, false, "间瞄火炮请用「支援」面板或选中后的「火力任务」呼叫"},
      {"a key the kind has no button for", "us_tank", "mark", 0, false, ""},
      {"unknown key", "us_tank", "nuke", 0, false, ""},
      {"another team's unit", "ru_inf", "smoke", 1, false, ""},
      {"dead unit", "us_tank", "smoke", 0, true, ""},
      {"mark with no enemy in reach", "ru_aa", "mark", 0, false, "无法使用 标记"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.units.clear();
    game.toast_text.clear();
    Unit& unit = put(c.type, 5000, 5000, c.team);
    unit.dead = c.dead;
    put("ru_inf", 5000 + 1.4 * 900 + 10, 5000, 1);  // just beyond the default eyes' reach
    EXPECT_FALSE(game.use_ability(&unit, c.key));
    EXPECT_EQ(game.toast_text, c.toast);
    // A refusal costs nothing: no cooldown starts, so a later valid order is not held back.
    EXPECT_TRUE(unit.abil_cd.empty());
    EXPECT_TRUE(game.smoke_clouds.empty());
  }
  EXPECT_FALSE(game.use_ability(nullptr, "smoke"));
}

// Being fire support is not enough for a refusal: us_arty is turned away for smoke and burst
// above, yet harden works.
TEST_F(GameAbilitiesTest, ArtilleryMayHarden) {
  Unit& gun = put("us_arty", 5000, 5000, 0);
  EXPECT_TRUE(game.use_ability(&gun, "harden"));
  EXPECT_DOUBLE_EQ(gun.harden, 8);
}

TEST_F(GameAbilitiesTest, MarkRevealsTheNearestEnemyFirstInUnitOrderOnTies) {
  Unit& spotter = put("ru_aa", 5000, 5000, 0);
  // This one is 800 m away while the next two are both exactly 500 m away, so only unit order
  // separates those.
  Unit& far = put("ru_inf", 5800, 5000, 1);
  Unit& first = put("ru_inf", 5000, 5500, 1);
  Unit& tied = put("ru_inf", 4500, 5000, 1);
  put("us_inf", 5001, 5000, 2);  // an ally is never the enemy
  EXPECT_EQ(game._nearest_enemy(spotter), &first);
  ASSERT_TRUE(game.use_ability(&spotter, "mark"));
  EXPECT_DOUBLE_EQ(first.revealed, 20);
  EXPECT_DOUBLE_EQ(tied.revealed + far.revealed, 0);
}

TEST_F(GameAbilitiesTest, BurstFiresTwiceAtTheNearestEnemy) {
  Unit& ifv = put("us_ifv_gun", 5000, 5000, 0);
  put("ru_inf", 5300, 5000, 1);
  const long long shots = game.stat_shots;
  ASSERT_TRUE(game.use_ability(&ifv, "burst"));
  EXPECT_EQ(game.stat_shots, shots + 2);
  EXPECT_DOUBLE_EQ(cooldown(ifv, "burst"), 45);
}

TEST_F(GameAbilitiesTest, OnlineQueuesTheCommandAndWaitsForIt) {
  Unit& tank = put("us_tank", 5000, 5000, 0);
  game.online = true;
  // Online, true means that the command was queued, not that it took effect: cloud and cooldown
  // stay absent until the command is carried out.
  ASSERT_TRUE(game.use_ability(&tank, "smoke"));
  EXPECT_TRUE(game.smoke_clouds.empty());
  EXPECT_TRUE(tank.abil_cd.empty());
  const auto& queued = game.online_local_outbox[game.online_input_delay];
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued.front(), (Json{{"a", "ability"}, {"u", tank.nid}, {"k", "smoke"}}));
}

TEST_F(GameAbilitiesTest, DeadUnitsTimersStandStill) {
  Unit& tank = put("us_tank", 5000, 5000, 0);
  // One second would bring a living unit's timers down to 4 and 2.
  tank.abil_cd["smoke"] = 5;
  tank.harden = 3;
  tank.dead = true;
  run(1);
  EXPECT_DOUBLE_EQ(tank.abil_cd["smoke"], 5);
  EXPECT_DOUBLE_EQ(tank.harden, 3);
}

class CookOffTest : public GameAbilitiesTest {
 protected:
  ShotResult pen_hit() {
    ShotResult hit;
    hit.hit = true;
    hit.outcome = "pen";
    return hit;
  }
};

TEST_F(CookOffTest, BelowTheChanceTheRoundsGoAndThirtyPercentWithThem) {
  Unit& tank = put("us_mbt", 5000, 5000, 0);
  Unit& shooter = put("ru_tank", 6000, 5000, 1);
  ASSERT_GT(tank.rounds_max, 0);
  tank.rounds = tank.rounds_max;
  // Has to come right before _check_cookoff, since any draw in between would use up the number
  // chosen here.
  seed_first_draw([](double draw) { return draw < 0.18; });
  game._check_cookoff(tank, &shooter, pen_hit());
  EXPECT_DOUBLE_EQ(tank.rounds, 0);
  EXPECT_DOUBLE_EQ(tank.hp, 400 - 120);
  EXPECT_EQ(game.toast_text, "重型坦克 弹药殉爆");
  EXPECT_FALSE(tank.dead);

  tank.rounds = tank.rounds_max;
  // The loss is 30% of the full 400 hp, not of what is left: 100 - 120 is fatal, whereas 30% of
  // 100 would leave 70.
  tank.hp = 100;
  seed_first_draw([](double draw) { return draw < 0.18; });
  game._check_cookoff(tank, &shooter, pen_hit());
  EXPECT_TRUE(tank.dead) << "killed by its own rounds";
  EXPECT_EQ(shooter.kills, 1);
}

TEST_F(CookOffTest, ChanceScalesWithTheRoundsLeft) {
  Unit& tank = put("us_mbt", 5000, 5000, 0);
  tank.rounds = tank.rounds_max / 2;  // chance 0.09
  // A draw in this band sets off a full load (chance 0.18) but not a half one (0.18 * 0.5 = 0.09).
  seed_first_draw([](double draw) { return draw >= 0.09 && draw < 0.18; });
  game._check_cookoff(tank, nullptr, pen_hit());
  EXPECT_DOUBLE_EQ(tank.hp, tank.max_hp);
  EXPECT_GT(tank.rounds, 0);
}

TEST_F(CookOffTest, NoDrawWithoutItsPreconditions) {
  struct Case {
    const char* name;
    const char* outcome;
    double rounds;
    bool dead;
  };
  const Case cases[] = {
      {"no rounds left", "pen", 0, false},
      {"partial penetration", "partial", -1, false},
      {"bounce", "bounce", -1, false},
      {"dead target", "pen", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.units.clear();
    Unit& tank = put("us_mbt", 5000, 5000, 0);
    // A negative value keeps the load from spawning, so those rows are turned down for their
    // outcome or for being dead, not for lack of rounds.
    if (c.rounds >= 0) tank.rounds = c.rounds;
    tank.dead = c.dead;
    ShotResult hit = pen_hit();
    hit.outcome = c.outcome;
    // Read after put and right before the call, so only _check_cookoff can change it. A needless
    // draw would shift the random results that follow.
    const std::uint64_t before = game.rng.state();
    game._check_cookoff(tank, nullptr, hit);
    EXPECT_EQ(game.rng.state(), before);
  }
}

}  // namespace
}  // namespace quarn
