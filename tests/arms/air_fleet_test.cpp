/*
 * Checks the bookkeeping around a sortie: how many airframes a team has, what a launch costs, why
 * it is refused, where the aircraft enters and leaves, and what the player is offered. A launch
 * moves an airframe out of the available count; a loss removes it for good, while a return brings
 * it back after rearming. Rearming is measured against game.clock, so tests set the clock directly
 * instead of stepping through the wait.
 */
#include <cmath>
#include <string>

#include "air_fixture.h"

namespace quarn {

namespace {

using AirFleetTest = AirFixture;

TEST_F(AirFleetTest, FleetsHoldTheRosterAvailabilityOfTheirSide) {
  struct Case {
    int team;
    const char* type;
    int avail;
  };
  // Teams 0 and 2 are on the same side yet hold separate fleets of 3 us_a10. The us_f35 row names
  // no availability and gets 2, and a type of the other side counts 0.
  const Case cases[] = {{0, "us_a10", 3}, {0, "us_f35", 2}, {1, "ru_su25", 4}, {1, "ru_su34", 2},
                        {2, "us_a10", 3}, {0, "ru_su25", 0}, {1, "us_a10", 0}, {0, "us_jet", 2}};
  for (const Case& c : cases) EXPECT_EQ(air().available_count(c.team, c.type), c.avail) << c.team << " " << c.type;
}

TEST_F(AirFleetTest, LaunchSpendsTheCostAndTakesAnAirframe) {
  const double points = game.war_points;
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  EXPECT_EQ(craft.id, "AIR1");
  EXPECT_DOUBLE_EQ(game.war_points, points - 260);
  EXPECT_EQ(air().available_count(0, "us_a10"), 2);
  EXPECT_EQ(air().get_stats(0).sorties, 1);
  EXPECT_DOUBLE_EQ(craft.fuel, 95.0);
  EXPECT_EQ(craft.weapons.size(), 2u);
  EXPECT_EQ(craft.weapons[1].ammo_max, 4);
  EXPECT_EQ(air().selected_id(), "AIR1");
  // Numbering runs across teams, so the other side's first aircraft is AIR2.
  EXPECT_EQ(sortie(1, "ru_su34", "cap").id, "AIR2");
}

TEST_F(AirFleetTest, ANewMatchNumbersAircraftFromOneAgain) {
  sortie(0, "us_a10", "cas");
  ASSERT_TRUE(game.setup_match(4, "us"));
  // Launches are refused outside the fight, so the phase is set again for the new match, along
  // with enough points for the 260 cost.
  game.phase = BattlePhase::fight;
  game.war_points = 1000;
  EXPECT_TRUE(air().get_aircraft().empty());
  EXPECT_EQ(sortie(0, "us_a10", "cas").id, "AIR1");
}

TEST_F(AirFleetTest, RefusalsComeInTheirOrder) {
  struct Case {
    const char* what;
    void (*arrange)(Game&);
    const char* type;
    const char* loadout;
    const char* error;
  };
  // Rows follow the order of the checks, from the state of the battle to the type, its loadout,
  // the fleet and finally the price. An unknown id gets the same answer as infantry, and the last
  // row is one hundredth of a point short.
  const Case cases[] = {
      {"ended", [](Game& g) { g.ended = true; }, "us_a10", "cas", "战斗已结束"},
      {"deploy", [](Game& g) { g.phase = BattlePhase::deploy; }, "us_a10", "cas", "仅作战阶段可呼叫空军出击"},
      {"tutorial", [](Game& g) { g.tutorial_mode = true; }, "us_a10", "cas", "教程中不开放空军"},
      {"not a plane", [](Game&) {}, "us_inf", "cas", "不是固定翼战机"},
      {"unknown", [](Game&) {}, "nope", "cas", "不是固定翼战机"},
      {"no loadout", [](Game&) {}, "us_a10", "cap", "该机型没有此挂载"},
      {"no loadouts at all", [](Game&) {}, "us_jet", "cas", "该机型没有此挂载"},
      {"other side's fleet", [](Game&) {}, "ru_su25", "cas", "该机型已无可出动架次"},
      {"poor", [](Game& g) { g.war_points = 259.99; }, "us_a10", "cas", "战场点数不足（需要 260 点）"},
  };
  for (const Case& c : cases) {
    // The arrange functions change the shared game, so it is put back before each row; otherwise
    // the first row's ended battle would answer for the rest.
    game.ended = false;
    game.phase = BattlePhase::fight;
    game.tutorial_mode = false;
    game.war_points = 10000;
    c.arrange(game);
    const LaunchResult result = air().launch_sortie(0, c.type, c.loadout, 100, 100);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
  }
  // A refusal leaves no aircraft behind and counts no sortie.
  EXPECT_TRUE(air().get_aircraft().empty());
  EXPECT_EQ(air().get_stats(0).sorties, 0);
  // Exactly the price is enough, where 259.99 was not.
  game.war_points = 260;
  EXPECT_TRUE(air().can_launch(0, "us_a10", "cas").ok);
}

TEST_F(AirFleetTest, WithoutABattleTheCheckRefuses) {
  // An object never attached to a game still answers, with an error text and an empty list.
  AirOperations unbound;
  EXPECT_EQ(unbound.check_launch(0, "us_a10", "cas").error, "未初始化");
  EXPECT_TRUE(unbound.get_options(0).empty());
}

TEST_F(AirFleetTest, AvailabilityCountsLossesRearmingAndFlight) {
  game.team_money[1] = 10000;
  // Four su25: one lost, one rearming until 130 s, one in the air.
  sortie(1, "ru_su25", "cas");
  Aircraft& lost = sortie(1, "ru_su25", "cas");
  air()._destroy_aircraft(lost, "shot");
  Aircraft& home = sortie(1, "ru_su25", "cas");
  // Returning at 100 with 30 s of rearming makes the airframe ready at 130. Until then the count
  // is 4 - 1 flying - 1 lost - 1 rearming = 1.
  game.clock = 100;
  air()._return_to_base(home);
  EXPECT_EQ(air().available_count(1, "ru_su25"), 1);
  EXPECT_DOUBLE_EQ(air().rearm_eta(1, "ru_su25"), 30.0);
  EXPECT_EQ(air().get_stats(1).lost, 1);
  EXPECT_EQ(air().get_stats(1).returns, 1);
  // The airframe is available at the ready time itself, not just after it, and the lost one stays
  // gone: 4 - 1 - 1 = 2.
  game.clock = 130;
  EXPECT_EQ(air().available_count(1, "ru_su25"), 2);
  EXPECT_DOUBLE_EQ(air().rearm_eta(1, "ru_su25"), 0.0);
}

TEST_F(AirFleetTest, AnEmptyFleetNamesTheRearmTimeRoundedUp) {
  sortie(1, "ru_su34", "cap");
  Aircraft& second = sortie(1, "ru_su34", "strike");
  game.clock = 10;
  air()._return_to_base(second);
  // Both su34 are out, one in the air and one rearming for 35 s from 10, so ready at 45. The clock
  // reads 33.8, leaving 11.2 s, which the message rounds up to 12.
  game.clock = 10 + 35 - 11.2;
  EXPECT_EQ(air().check_launch(1, "ru_su34", "cap").error, "机队返航装填中（12 秒）");
}

TEST_F(AirFleetTest, TheAimStaysSixtyMetresInsideTheMap) {
  const Aircraft& craft = sortie(0, "us_a10", "cas", 10, game.map_size - 10);
  EXPECT_DOUBLE_EQ(craft.aim.x, 60);
  EXPECT_DOUBLE_EQ(craft.aim.z, game.map_size - 60);
}

// The direction is the unit vector from the map centre to the rally point. Along an axis the entry
// at 0.62 of the map size lies beyond the edge, which is at 0.5, and the exit at 0.49 just inside
// it. A rally point only half a metre from the centre gives no usable direction, so the corridor
// falls back to -x.
TEST_F(AirFleetTest, CorridorLiesOnTheAnchorSide) {
  struct Case {
    GroundPoint rally;
    double dir_x, dir_z;
  };
  const double c = game.map_size / 2;
  const Case cases[] = {{{c - 5000, c}, -1, 0}, {{c + 3000, c + 3000}, std::sqrt(0.5), std::sqrt(0.5)},
                        {{c + 0.5, c}, -1, 0}};
  for (const Case& k : cases) {
    game.rally = k.rally;
    const AirCorridor corridor = air()._corridor(0);
    EXPECT_NEAR(corridor.dir.x, k.dir_x, 1e-9);
    EXPECT_NEAR(corridor.dir.z, k.dir_z, 1e-9);
    EXPECT_NEAR(std::hypot(corridor.entry.x - c, corridor.entry.z - c), 0.62 * game.map_size, 1e-6);
    EXPECT_NEAR(std::hypot(corridor.exit.x - c, corridor.exit.z - c), 0.49 * game.map_size, 1e-6);
    EXPECT_NEAR(corridor.exit.x - c, 0.49 * game.map_size * k.dir_x, 1e-6);
  }
}

// Only the objective team 1 owns may count. Averaging both would put the anchor 2500 m on the -z
// side of the centre and turn the expected direction round.
TEST_F(AirFleetTest, DefendersComeFromTheObjectivesTheyHold) {
  const double c = game.map_size / 2;
  game.objectives.clear();
  Objective held;
  held.x = c;
  held.z = c + 4000;
  held.owner = 1;
  Objective taken = held;
  taken.z = c - 9000;
  taken.owner = 0;
  game.objectives = {held, taken};
  const AirCorridor corridor = air()._corridor(1);
  EXPECT_NEAR(corridor.dir.x, 0, 1e-9);
  EXPECT_NEAR(corridor.dir.z, 1, 1e-9);
}

TEST_F(AirFleetTest, OptionsFollowTheDeckOrTheFleetSide) {
  // The deck names one type, so the other planes of the side are not offered.
  game.player_deck = deck_of({{"us_a10", 1}});
  const auto local = air().get_options(0);
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].type_id, "us_a10");
  EXPECT_EQ(local[0].avail, 3);
  EXPECT_DOUBLE_EQ(local[0].cost, 260);
  ASSERT_EQ(local[0].loadouts.size(), 1u);
  EXPECT_EQ(local[0].loadouts[0].name, "近距空中支援");
  // With no deck, team 1 is offered the planes of its fleet's side instead.
  game.team_deck.erase(1);
  const auto computer = air().get_options(1);
  ASSERT_EQ(computer.size(), 2u);
  EXPECT_EQ(computer[0].type_id, "ru_su25");
  EXPECT_EQ(computer[1].loadouts.size(), 3u);
}

// The acting team is 2 while the local one stays 0. Selection belongs to the local player, so this
// launch must not take it over as a local launch does.
TEST_F(AirFleetTest, AnotherSeatsSortieLeavesTheSelectionAlone) {
  game.online_net_exec = true;
  game.player_team = 2;
  game.local_team = 0;
  sortie(2, "us_a10", "cas");
  EXPECT_EQ(air().selected_id(), "");
}

}  // namespace

}  // namespace quarn
