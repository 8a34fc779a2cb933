/*
 * Checks what fire support keeps running beside its missions: resupply circles, illumination
 * zones, the radio log, team statistics, and its part in match setup and the battle digest. Guns
 * gain rounds from circles that depend on the team, and missions feed the zones, the log and the
 * counters. The tests therefore either tick the support object directly or run a mission until its
 * effect shows, then read the result back through the getters.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fire_support_fixture.h"

namespace quarn {
namespace {

class FireSupportServicesTest : public FireSupportFixture {};

TEST_F(FireSupportServicesTest, GunsRegainRoundsInsideTheirSupplyCircle) {
  struct Case {
    const char* name;
    double dx, dz;
    bool moving, garrisoned;
    double rounds, expected;
  };
  // Ten seconds add 1.2 rounds, 0.12 a second, up to the maximum of 20. The far gun stands about
  // 1345 m away, outside the 450 m circle.
  const Case cases[] = {
      {"at the rally point", 0, 0, false, false, 10, 11.2},
      {"far from it", 1000, 900, false, false, 10, 10},
      {"moving", 0, 0, true, false, 10, 10},
      {"garrisoned", 0, 0, false, true, 10, 10},
      {"full", 0, 0, false, false, 20, 20},
  };
  for (const Case& c : cases) {
    Unit& gun = put("us_arty", RALLY_X + c.dx, RALLY_Z + c.dz, 0);
    gun.rounds_max = 20;
    gun.rounds = c.rounds;
    gun.moving = c.moving;
    if (c.garrisoned) gun.garrison = Garrison{};
    fs->tick(10.0);
    EXPECT_NEAR(gun.rounds, c.expected, 1e-9) << c.name;
    // Moving, garrisoned and full guns still count as near supply; they just gain nothing.
    EXPECT_EQ(fs->is_near_supply(&gun), c.dx == 0) << c.name;
    gun.dead = true;
    EXPECT_FALSE(fs->is_near_supply(&gun));
  }
  EXPECT_EQ(fs->get_supply_points(2).size(), 1u);
  EXPECT_EQ(fs->get_supply_points(2)[0].x, RALLY_X);
  EXPECT_EQ(fs->get_supply_points(2)[0].r, 450.0) << "the circle the rule above tests";
}

TEST_F(FireSupportServicesTest, DefenderCirclesFollowTheObjectivesItHolds) {
  // Removes the map's own objectives, so that the number of circles below is exact.
  game.objectives.clear();
  Objective small;
  small.x = 5000;
  small.z = 5000;
  small.r = 400;
  small.owner = 1;
  Objective large = small;
  large.x = 12000;
  large.r = 600;
  game.objectives = {small, large};
  struct Case {
    double x, z;
    bool inside;
  };
  // Points one metre inside and outside each edge. The small objective would give 0.75 x 400 = 300
  // m and is raised to 350; the large one gives 0.75 x 600 = 450 m.
  const Case cases[] = {{5000, 5349, true}, {5000, 5351, false}, {12000, 5449, true}, {12000, 5451, false}};
  for (const Case& c : cases) EXPECT_EQ(fs->_near_supply(1, c.x, c.z), c.inside) << c.x << "," << c.z;
  const std::vector<SupplyPoint> circles = fs->get_supply_points(1);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].r, 350.0) << "at least 350 m";
  EXPECT_EQ(circles[1].r, 450.0) << "0.75 of the objective's radius";
  game.objectives[1].owner = 0;
  EXPECT_FALSE(fs->_near_supply(1, 12000, 5000)) << "a lost objective takes its circle with it";
  EXPECT_EQ(fs->get_supply_points(1).size(), 1u);
}

TEST_F(FireSupportServicesTest, IlluminationRoundsLightAZoneThatRevealsEveryone) {
  Unit& ours = put("us_inf", 10100, 10000, 0);
  Unit& theirs = put("ru_inf", 9800, 10200, 1);
  Unit& outside = put("ru_inf", 10000, 10600, 1);
  // The loops below wait for this mission's zone and its end, so it must have been accepted.
  ASSERT_TRUE(offmap(0, "us_tube_bty", "ILLUM", "ffe", 10000, 10000).ok);
  while (fs->get_illum_zones().empty()) game.tick(0.1);
  const IllumZone zone = fs->get_illum_zones()[0];
  EXPECT_EQ(zone.r, 420.0);
  EXPECT_NEAR(zone.ttl, 22.0, 0.11);
  while (!fs->get_missions().empty()) game.tick(0.1);
  EXPECT_EQ(fs->get_log(0).back().text, "照明任务完成");
  // Checks both sides after every tick for four seconds, since the zone has to keep renewing the
  // reveal before it fades.
  for (int i = 0; i < 40; ++i) {
    game.tick(0.1);
    EXPECT_GE(ours.revealed, 0.45);
    EXPECT_GE(theirs.revealed, 0.45);
  }
  (void)outside;
  // The mission is closed, so no new zone can appear and 22 s outlast the last one.
  run(22.0);
  EXPECT_TRUE(fs->get_illum_zones().empty());
  EXPECT_FALSE(fs->_in_illum(10000, 10000));
}

TEST_F(FireSupportServicesTest, RadioLogKeepsTheNewestEightyLinesOfAllTeams) {
  for (int i = 1; i <= 81; ++i) fs->add_log(fmt::format("line {}", i), i % 2);
  ASSERT_EQ(fs->log_entries.size(), 80u);
  EXPECT_EQ(fs->log_entries.front().text, "line 2");
  const std::vector<RadioLogEntry> newest = fs->get_log(1, 6);
  ASSERT_EQ(newest.size(), 6u);
  // The newest six odd lines are 71 to 81, returned oldest first.
  EXPECT_EQ(newest.front().text, "line 71");
  EXPECT_EQ(newest.back().text, "line 81");
  // Without a count the log returns at most 8 lines, though 40 are stored for this team.
  EXPECT_EQ(fs->get_log(0).size(), 8u);
  EXPECT_TRUE(fs->get_log(2).empty());
}

TEST_F(FireSupportServicesTest, StatisticsOfAnUnknownTeamAreZero) {
  const SupportTeamStats stats = fs->get_team_stats(7);
  EXPECT_EQ(stats.missions + stats.rounds + stats.hits + stats.kills + stats.cb_detections + stats.warnings +
                stats.intercepted,
            0);
  fs->_team_stat_add(7, &SupportTeamStats::hits, 3);
  EXPECT_EQ(fs->get_team_stats(7).hits, 3);
}

TEST_F(FireSupportServicesTest, SetUpEmptiesEverything) {
  ASSERT_TRUE(offmap(0, "us_tube_bty", "HE", "ffe", 10000, 10000).ok);
  fs->add_illum(1, 1, 1, 1);
  ASSERT_TRUE(game.setup_match(12, "us"));
  EXPECT_TRUE(fs->get_missions().empty());
  EXPECT_TRUE(fs->get_illum_zones().empty());
  EXPECT_TRUE(fs->log_entries.empty());
  EXPECT_EQ(fs->get_team_stats(0).missions, 0);
  EXPECT_EQ(fs->get_asset_by_id(0, "us_tube_bty")->stocks["HE"], 24.0);
  // Requests are refused outside the fight phase, so the new match has to be started before its
  // numbering can be checked.
  game.start_fight();
  EXPECT_EQ(offmap(0, "us_tube_bty", "HE", "ffe", 10000, 10000).mission->id, "FS1");
}

TEST_F(FireSupportServicesTest, BattleDigestCoversTheMissions) {
  ASSERT_TRUE(offmap(0, "us_tube_bty", "HE", "ffe", 10000, 10000).ok);
  const std::uint64_t with_mission = game.state_hash();
  std::unique_ptr<FireMission> taken = std::move(fs->missions.front());
  // Moving the mission out leaves a null entry, which must go before the digest walks the list.
  fs->missions.clear();
  EXPECT_NE(game.state_hash(), with_mission);
  fs->missions.push_back(std::move(taken));
  EXPECT_EQ(game.state_hash(), with_mission);
  // Battery stocks are part of the digest too, so even half a round changes it.
  fs->get_asset_by_id(0, "us_tube_bty")->stocks["HE"] += 0.5;
  EXPECT_NE(game.state_hash(), with_mission);
}

}  // namespace
}  // namespace quarn
