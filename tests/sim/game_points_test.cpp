/*
 * Checks what players and computer teams may buy, where their units appear and whom they may
 * command. Each test starts from a fresh match with the player attacking, and some set up again as
 * defender or online. Deployment ties the rest together: it consults the deck, the remaining
 * copies, the purse and held objective buffs, then places a unit or, online, only queues a
 * command. The other tests call the zone, buff, purse and control queries behind such decisions
 * directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"

namespace quarn {
namespace {

class GamePointsTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(21, "us"));
    // Assigned after setup_match; tests that set up another match and then deploy assign a deck
    // again in the same order.
    game.player_deck = deck_of({{"us_tank", 2}, {"us_inf", 4}, {"us_jet", 1}, {"us_heli", 1}, {"ru_inf", 3}});
  }
  // Looks before reading, so asking about a type that was never deployed gives 0 and adds no entry
  // to the map.
  int used(const std::string& id) { return game.used_avail.count(id) ? game.used_avail.at(id) : 0; }
};

TEST_F(GamePointsTest, RefusalsSpendNothingAndMarkNothing) {
  struct Case {
    const char* name;
    const char* type;
    double points;
    bool ended;
  };
  // Each row breaks one condition. A tank costs 120, so 119 is one point short, and the jet has
  // both card and points yet is refused because planes are not deployed as units.
  const Case cases[] = {
      {"after the end", "us_tank", 900, true},
      {"unknown type", "us_nothing", 900, false},
      {"no card", "us_ifv", 900, false},
      {"plane with card and points", "us_jet", 900, false},
      {"too few points", "us_tank", 119, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every row, so the first row's ended match does not carry over and refuse the others.
    game.ended = c.ended;
    game.war_points = c.points;
    const std::size_t count = game.units.size();
    EXPECT_EQ(game.deploy_unit(c.type), nullptr);
    EXPECT_DOUBLE_EQ(game.war_points, c.points);
    EXPECT_EQ(used(c.type), 0);
    EXPECT_EQ(game.units.size(), count);
  }
}

TEST_F(GamePointsTest, CopiesRunOutBeforePointsAreAsked) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(game.remaining_avail("us_tank"), 2 - i);
    ASSERT_NE(game.deploy_unit("us_tank"), nullptr);
  }
  EXPECT_EQ(game.remaining_avail("us_tank"), 0);
  const double points = game.war_points;
  // After two tanks 660 points remain, well above the price of 120, so only the exhausted copies
  // can refuse the third.
  EXPECT_EQ(game.deploy_unit("us_tank"), nullptr);
  EXPECT_DOUBLE_EQ(game.war_points, points);
  EXPECT_DOUBLE_EQ(points, 900 - 2 * 120);
  // Refused attempts are not counted, so three calls leave the counter at two.
  EXPECT_EQ(game.tut_deploys, 2);
}

TEST_F(GamePointsTest, HeldBuffLowersTheAttackersPriceOnly) {
  game.war_points = 100;
  // The full price of 120 is out of reach with 100 points. Once the buff applies, the tank costs
  // 120 x 0.8 = 96, which leaves 4.
  EXPECT_EQ(game.deploy_unit("us_tank"), nullptr);
  EXPECT_DOUBLE_EQ(game.war_points, 100);
  game.objectives[1].owner = 0;
  game.objectives[1].buff = ObjectiveBuff{"前进基地", {{"deploy_cost_mul", 0.8}}};
  ASSERT_NE(game.deploy_unit("us_tank"), nullptr);
  EXPECT_NEAR(game.war_points, 4, 1e-9);

  ASSERT_TRUE(game.setup_match(21, "ru"));
  game.player_deck = deck_of({{"ru_inf", 3}});
  game.objectives[1].owner = 0;
  game.objectives[1].buff = ObjectiveBuff{"前进基地", {{"deploy_cost_mul", 0.8}}};
  // The same buff is held by team 0, but the player now defends and pays the full 35. A discounted
  // price of 28 would leave 7 points instead of 0.
  game.war_points = 35;
  ASSERT_NE(game.deploy_unit("ru_inf"), nullptr);
  EXPECT_DOUBLE_EQ(game.war_points, 0);
}

TEST_F(GamePointsTest, AttackerSpawnsNearTheRallyFacingObjectiveZero) {
  RecordingServices services;
  game.audio = &services.sound;
  Unit* unit = game.deploy_unit("us_inf");
  ASSERT_NE(unit, nullptr);
  const double d = std::hypot(unit->x - game.rally.x, unit->z - game.rally.z);
  EXPECT_GE(d, 90);
  EXPECT_LE(d, 240);
  // The x difference comes first in atan2, so facing 0 looks along +z and angles grow towards +x.
  EXPECT_NEAR(unit->facing, std::atan2(game.objectives[0].x - unit->x, game.objectives[0].z - unit->z), 1e-12);
  EXPECT_EQ(services.log.calls.back(), "play ui_ok 0.70");
  EXPECT_EQ(unit->wpn->ammo, "FRAG");  // the card gives no ammunition
}

TEST_F(GamePointsTest, DefenderWalksOffOnlyWhenDeployedDuringTheFight) {
  ASSERT_TRUE(game.setup_match(21, "ru"));
  game.player_deck = deck_of({{"ru_inf", 3}, {"us_heli", 1}});
  Unit* early = game.deploy_unit("ru_inf");
  ASSERT_NE(early, nullptr);
  // Before the fight starts a defender stays where it is placed, facing -x, which is -pi/2 in this
  // angle convention.
  EXPECT_FALSE(early->move_target);
  EXPECT_DOUBLE_EQ(early->facing, -std::numbers::pi / 2);
  const Objective& city = game.objectives[0];
  const Objective& road = game.objectives[1];
  const double from_city = std::hypot(early->x - city.x, early->z - city.z);
  const double from_road = std::hypot(early->x - road.x, early->z - road.z);
  // Either objective may be chosen as the spawn, so the unit only has to stand in the ring from
  // 0.28 to 0.68 of the radius around one of them.
  EXPECT_TRUE((from_city >= 0.28 * city.r && from_city <= 0.68 * city.r) ||
              (from_road >= 0.28 * road.r && from_road <= 0.68 * road.r));

  game.start_fight();
  Unit* late = game.deploy_unit("ru_inf");
  ASSERT_NE(late, nullptr);
  ASSERT_TRUE(late->move_target);
  // Measured from the unit's own position: once the fight is on, a new defender gets a short walk
  // of 70 to 200 m.
  const double walk = std::hypot(late->move_target->x - late->x, late->move_target->z - late->z);
  EXPECT_GE(walk, 70);
  EXPECT_LE(walk, 200);
  EXPECT_DOUBLE_EQ(late->arrive_r, 60);
}

TEST_F(GamePointsTest, PursesOfOtherTeams) {
  EXPECT_DOUBLE_EQ(game._team_money_of(1), 2000);  // a computer team
  // Spending the exact balance is allowed and leaves zero, so even 0.5 is refused afterwards.
  EXPECT_TRUE(game._team_spend(1, 2000));
  EXPECT_FALSE(game._team_spend(1, 0.5));
  game._team_add_money(1, 5000);
  EXPECT_DOUBLE_EQ(game._team_money_of(1), 5000);  // not capped
  // Without its state team 2 has no purse: spending nothing still fails, added money is lost and
  // the balance reads 0.
  game.ai_states.erase(2);
  EXPECT_FALSE(game._team_spend(2, 0));
  game._team_add_money(2, 10);
  EXPECT_DOUBLE_EQ(game._team_money_of(2), 0);
  // Compared by address, because the fallback must be the player's own deck and not an equal copy.
  EXPECT_EQ(&game._team_deck_of(2), &game.player_deck);
}

TEST_F(GamePointsTest, TeamTwoGathersAtTheYellowSpawns) {
  EXPECT_DOUBLE_EQ(game._team_rally(2).x, 9400);
  EXPECT_DOUBLE_EQ(game._team_rally(0).x, 8900);
  map.meta.yellow_spawns = {{1000, 2000}, {3000, 4000}};
  // With spawns given, the rally is their average: (1000 + 3000) / 2 = 2000 and (2000 + 4000) / 2
  // = 3000.
  EXPECT_DOUBLE_EQ(game._team_rally(2).x, 2000);
  EXPECT_DOUBLE_EQ(game._team_rally(2).z, 3000);
}

TEST_F(GamePointsTest, StartFightOnceAndTheOpeningAdvance) {
  // These five seconds pass before the fight and must not be taken from the match clock.
  game.tick(5);
  game.start_fight();
  EXPECT_EQ(game.phase, BattlePhase::fight);
  EXPECT_TRUE(game.yellow_ordered);
  game.tick(10);
  game.start_fight();
  // A second start that took effect would put the clock back to MATCH_TIME, so the missing 10 s
  // prove it was ignored.
  EXPECT_DOUBLE_EQ(game.match_left, Game::MATCH_TIME - 10);
  for (const Unit& unit : game.units) {
    SCOPED_TRACE(unit.type_id);
    if (unit.team != 2) {
      EXPECT_FALSE(unit.move_target);
      continue;
    }
    ASSERT_TRUE(unit.move_target);
    const bool armour = unit.type_id == "us_tank2" || unit.type_id == "us_ifv";
    // Tanks and carriers head for objective 0 and the rest of team 2 for objective 1, each to a
    // point within 0.35 of the radius. The small tolerance absorbs rounding at the edge.
    const Objective& goal = game.objectives[armour ? 0 : 1];
    EXPECT_LE(std::hypot(unit.move_target->x - goal.x, unit.move_target->z - goal.z), goal.r * 0.35 + 1e-9);
    EXPECT_DOUBLE_EQ(unit.arrive_r, 80);
  }
}

TEST_F(GamePointsTest, ZonesAndDeployAreas) {
  Objective square{"a", "甲", 1000, 1000, 100, 1, -1, std::nullopt, std::nullopt};
  EXPECT_FALSE(Game::in_objective_zone(square, 1110, 1000));
  // The point is 110 m off centre: outside the half-width of 100, but inside once it is scaled to
  // 112.
  EXPECT_TRUE(Game::in_objective_zone(square, 1110, 1000, 1.12));
  EXPECT_TRUE(Game::in_objective_zone(square, 1100, 1100));  // a square, not a circle

  Objective turned = square;
  // The half-extents are 200 and 50, turned by 90 degrees, so the long side lies along z: 190 m
  // off centre is inside that way and outside along x.
  turned.zone = ObjectiveZone{1000, 1000, 200, 50, 90, 0, 1};
  EXPECT_TRUE(Game::in_objective_zone(turned, 1000, 1190));
  EXPECT_FALSE(Game::in_objective_zone(turned, 1190, 1000));
  // Corner 0 starts as (-200, -50) and turns into (+50, -200) from the centre, giving (1050, 800).
  // Corner 2 is its opposite, so the order of the corners matters as well.
  const auto corners = Game::objective_zone_corners(turned);
  EXPECT_NEAR(corners[0].x, 1050, 1e-9);
  EXPECT_NEAR(corners[0].z, 800, 1e-9);
  EXPECT_NEAR(corners[2].x, 950, 1e-9);
  EXPECT_NEAR(corners[2].z, 1200, 1e-9);

  const Objective& city = game.objectives[0];
  EXPECT_TRUE(game.in_deploy_zone(city.x + 1.1 * city.r, city.z, 1));
  // A defender's zone depends on who holds the objective: the same point is refused as soon as
  // team 0 owns it.
  game.objectives[0].owner = 0;
  EXPECT_FALSE(game.in_deploy_zone(city.x + 1.1 * city.r, city.z, 1));
  // Attackers deploy within 900 m of the rally, so 899 is inside and 901 outside.
  EXPECT_TRUE(game.in_deploy_zone(game.rally.x + 899, game.rally.z, 0));
  EXPECT_FALSE(game.in_deploy_zone(game.rally.x + 901, game.rally.z, 2));
}

TEST_F(GamePointsTest, BuffAccessorsMultiplyAndAdd) {
  game.objectives[0].owner = 0;
  game.objectives[0].buff = ObjectiveBuff{"甲", {{"income_mul", 1.5}, {"port_repair", 0.01}}};
  game.objectives[1].owner = 0;
  game.objectives[1].buff = ObjectiveBuff{"乙", {{"income_mul", 2.0}, {"port_repair", 0.02}}};
  // Factors multiply, 1.5 x 2.0 = 3, and team 2 shares them with team 0. Defenders and absent keys
  // get the neutral value, 1 for a factor and 0 for a sum.
  EXPECT_DOUBLE_EQ(game.attacker_buff_mul("income_mul", 2), 3.0);
  EXPECT_DOUBLE_EQ(game.attacker_buff_mul("income_mul", 1), 1.0);
  EXPECT_DOUBLE_EQ(game.attacker_buff_mul("vision_mul", 0), 1.0);
  EXPECT_DOUBLE_EQ(game.attacker_buff_add("port_repair", 0), 0.03);
  EXPECT_DOUBLE_EQ(game.attacker_buff_add("port_repair", 1), 0.0);
  EXPECT_EQ(game.active_attacker_buffs().size(), 2u);
  EXPECT_EQ(game.owned_count(), 2);
  EXPECT_EQ(game.owned_count_team(1), 0);
}

TEST_F(GamePointsTest, CommandRightsAndSharedControl) {
  RecordingServices services;
  game.audio = &services.sound;
  EXPECT_FALSE(game.can_command(2));
  game.toggle_share();
  EXPECT_TRUE(game.share_ctrl);
  EXPECT_EQ(game.toast_text, "共享控制权：开 —— 现在可以点选并指挥黄色友军");
  EXPECT_EQ(services.log.calls.back(), "play ui_click 0.50");
  EXPECT_TRUE(game.can_command(2));
  EXPECT_FALSE(game.can_command(1));
  // One unit of each kind is selected, because switching sharing off must drop only the ally from
  // the selection.
  game.units[0].selected = true;  // own
  game.units[4].selected = true;  // yellow
  game.toggle_share();
  EXPECT_EQ(game.toast_text, "共享控制权：关 —— 友军交还 AI 指挥");
  EXPECT_TRUE(game.units[0].selected);
  EXPECT_FALSE(game.units[4].selected);

  // The setting survives into the next offline set-up; a defender never shares.
  game.toggle_share();
  ASSERT_TRUE(game.setup_match(21, "us"));
  EXPECT_TRUE(game.share_ctrl);
  ASSERT_TRUE(game.setup_match(21, "ru"));
  EXPECT_FALSE(game.can_command(2));
  EXPECT_FALSE(game.can_command(0));
  // As defender the toggle does nothing, so the flag keeps the value carried over from the earlier
  // match.
  game.toggle_share();
  EXPECT_TRUE(game.share_ctrl);  // unchanged
}

TEST_F(GamePointsTest, OnlineDeployQueuesACommandAfterLocalChecks) {
  OnlineMatchConfig cfg;
  cfg.seed = 5;
  cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}};
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  game.player_deck = deck_of({{"us_tank", 1}});
  const std::size_t count = game.units.size();
  // Local checks come first: 50 points do not cover 120, so nothing reaches the outbox.
  game.war_points = 50;
  EXPECT_EQ(game.deploy_unit("us_tank"), nullptr);
  EXPECT_TRUE(game.online_local_outbox.empty());
  game.war_points = 500;
  // Online, nullptr does not mean refusal. The order is accepted, but no unit appears and no
  // points are taken at this stage; the queued command and the toast are the only signs of
  // success.
  EXPECT_EQ(game.deploy_unit("us_tank"), nullptr);
  EXPECT_EQ(game.units.size(), count);
  ASSERT_EQ(game.online_local_outbox.at(4).size(), 1u);
  EXPECT_EQ(game.online_local_outbox.at(4)[0].dump(), R"({"a":"deploy","id":"us_tank"})");
  EXPECT_EQ(game.toast_text, "已下达部署：主战坦克");
  EXPECT_DOUBLE_EQ(game.war_points, 500);
}

}  // namespace
}  // namespace quarn
