/*
 * Checks how computer-run teams buy units, choose destinations and load transports at different
 * difficulties. Each test saves a difficulty, sets up a match with a fixed seed, and then either
 * ticks the whole game or calls a single _ai_ method to see one decision alone. Tests that need a
 * known field mark the starting units dead and spawn their own. Team 1 defends, and team 2 is the
 * computer ally that attacks.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "sim/battle_settings.h"

namespace quarn {
namespace {

class GameAiTest : public BattleFixture {
 protected:
  // The difficulty has to be saved before setup_match, because the match settles its AI
  // configuration during setup.
  void start(const char* difficulty) {
    ASSERT_TRUE(BattleSettings::_save_string_setting("ai_diff", difficulty));
    ASSERT_TRUE(game.setup_match(11, "us"));
  }

  // Leaves only the units spawned after this call.
  void clear_field() {
    // Units are marked dead rather than erased, so the list keeps its entries and pointers into it
    // stay valid.
    for (Unit& unit : game.units) unit.dead = true;
  }

  void run(double seconds, double step) {
    // The tolerance absorbs rounding in t: ten steps of 0.1 add up to slightly less than 1.0, and
    // without it run(1.0, 0.1) would tick an eleventh time.
    for (double t = 0; t < seconds - 1e-9; t += step) game.tick(step);
  }
};

TEST_F(GameAiTest, EasyDefenderAimsWorseAndBuysLess) {
  start("easy");
  EXPECT_EQ(game.ai_conf->maxUnits, 14);
  int defenders = 0;
  for (const Unit& unit : game.units) {
    if (unit.team != 1) continue;
    ++defenders;
    EXPECT_DOUBLE_EQ(unit.aim_mul, 0.82) << unit.type_id;
  }
  // Without this the loop above would also pass on a match that has no defenders at all.
  EXPECT_GT(defenders, 0);
}

TEST_F(GameAiTest, HardTeamsReinforceDuringDeployment) {
  start("hard");
  ASSERT_EQ(game.phase, BattlePhase::deploy);
  const int defender0 = game.alive_count(1);
  const int ally0 = game.alive_count(2);
  run(20.0, 0.5);
  EXPECT_GT(game.alive_count(1), defender0);
  EXPECT_GT(game.alive_count(2), ally0);
  EXPECT_EQ(game.phase, BattlePhase::deploy);
}

TEST_F(GameAiTest, ReinforcementRefusals) {
  struct Case {
    const char* name;
    const char* difficulty;
    int order_i;
    double money;
    int order_after;
    bool bought;
  };
  const Case cases[] = {
      {"ew type skipped without electronic warfare", "easy", 3, 5000, 4, false},
      {"too poor tries the same type again", "normal", 2, 10, 2, false},
      {"affordable type is bought", "normal", 2, 5000, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.difficulty);
    AiTeamState& state = game.ai_states.at(2);
    state.order_i = c.order_i;
    state.money = c.money;
    const int before = game.alive_count(2);
    game._ai_reinforce(2, state);
    // The index moves on after a purchase (2 to 3) or past a type the difficulty rules out (3 to
    // 4), but stays at 2 when money is short, so the team keeps saving for that type.
    EXPECT_EQ(state.order_i, c.order_after);
    EXPECT_EQ(game.alive_count(2), before + (c.bought ? 1 : 0));
    EXPECT_DOUBLE_EQ(state.money, c.bought ? c.money - 120 : c.money);
  }
}

TEST_F(GameAiTest, FullTeamBuysNothing) {
  start("easy");
  AiTeamState& state = game.ai_states.at(1);
  // More than enough money, so the cap of 14 units on easy is the one thing left to stop the
  // purchase.
  state.money = 99999;
  while (game.alive_count(1) < 14) game.spawn_unit("ru_inf", 5000, 5000, 1);
  const int order = state.order_i;
  game._ai_reinforce(1, state);
  EXPECT_EQ(game.alive_count(1), 14);
  EXPECT_EQ(state.order_i, order);
}

TEST_F(GameAiTest, AlliedTransportPicksUpNearbySquad) {
  start("normal");
  clear_field();
  Unit* ifv = game.spawn_unit("us_ifv", 3000, 3000, 2);
  Unit* squad = game.spawn_unit("us_inf", 3060, 3000, 2);
  game.spawn_unit("ru_tank", 9000, 3000, 1);
  ASSERT_TRUE(ifv && squad);
  game.start_fight();
  run(5.0, 0.1);
  EXPECT_EQ(squad->riding, ifv);
  EXPECT_FALSE(squad->ai_wait_transport);
}

TEST_F(GameAiTest, AttackerDistanceBandsPickDestinations) {
  struct Case {
    const char* name;
    double gap;
    double expect_x;        // destination along the line, before jitter
    bool off_to_one_side;  // flank: 230 m from the enemy, off the line
  };
  const Case cases[] = {
      {"far heads for the enemy", 3000, 8000, false},
      {"mid range stops 300 m short", 1000, 7700, false},
      {"close range flanks", 200, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("normal");
    clear_field();
    game.start_fight();
    Unit* enemy = game.spawn_unit("ru_tank", 8000, 5000, 1);
    Unit* unit = game.spawn_unit("us_tank", 8000 - c.gap, 5000, 2);
    ASSERT_TRUE(enemy && unit);
    game._ai_move_fighter(*unit);
    ASSERT_TRUE(unit->move_target);
    const GroundPoint to = *unit->move_target;
    // Jitter reaches 50 m on each axis, so a distance measured diagonally can be off by 50 *
    // sqrt(2), about 70.7 m; the extra metre is slack.
    const double jitter = 50.0 * std::sqrt(2.0) + 1.0;
    if (c.off_to_one_side) {
      EXPECT_NEAR(std::hypot(to.x - enemy->x, to.z - enemy->z), 230.0, jitter);
      // A sideways offset of at least 100 m can lose 50 m to jitter, so 50 m must remain.
      EXPECT_GT(std::abs(to.z - enemy->z), 100.0 - 50.0);
    } else {
      EXPECT_NEAR(to.x, c.expect_x, 50.0 + 1e-6);
      EXPECT_NEAR(to.z, 5000.0, 50.0 + 1e-6);
    }
  }
}

TEST_F(GameAiTest, DefenderGivesNoMoveOrders) {
  start("normal");
  clear_field();
  game.start_fight();
  Unit* defender = game.spawn_unit("ru_tank", 8000, 5000, 1);
  game.spawn_unit("us_tank", 5000, 5000, 0);
  run(3.0, 0.1);
  EXPECT_FALSE(defender->move_target);
  EXPECT_FALSE(defender->path);
}

TEST_F(GameAiTest, DefenderWithoutObjectivesReinforcesAtTheRallyPoint) {
  start("normal");
  game.objectives.clear();
  const Rng before = game.rng;
  const GroundPoint at = game._ai_spawn_pos(1);
  const std::uint64_t after_pick = game.rng.state();
  // Rewinding the generator lets _safe_spawn repeat the same draws. Equal positions and equal end
  // states then show that _ai_spawn_pos passes the rally point on and draws nothing extra.
  game.rng = before;
  const GroundPoint safe = game._safe_spawn(game.rally.x, game.rally.z);
  EXPECT_DOUBLE_EQ(at.x, safe.x);
  EXPECT_DOUBLE_EQ(at.z, safe.z);
  EXPECT_EQ(after_pick, game.rng.state()) << "no draw of its own";
  const GroundPoint anchor = game._ai_support_anchor(1);
  EXPECT_DOUBLE_EQ(anchor.x, game.rally.x);
  EXPECT_DOUBLE_EQ(anchor.z, game.rally.z);
}

}  // namespace
}  // namespace quarn
