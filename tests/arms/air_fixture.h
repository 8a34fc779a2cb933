/*
 * Prepares a started match in which air operations can be tested alone. The plane rows and the
 * factory are in place before setup_match, which builds the match from them; units and phase are
 * set afterwards. Tests launch through sortie() and advance with step(), which ticks the air
 * object but not the rest of the game.
 */
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "arms/air_operations.h"
#include "arms/arms_factory.h"
#include "sim/battle_fixture.h"
#include "sim/recording_services.h"

namespace quarn {

// A battle in its fight phase with the real air object and the plane rows of both sides.
class AirFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    add_plane("us_a10", "us", 260, 3);
    // With no availability given, the fleet counts 2 airframes.
    add_plane("us_f35", "us", 320, std::nullopt);
    add_plane("ru_su25", "ru", 240, 4);
    add_plane("ru_su34", "ru", 300, 2);
    game.arms_factory = &arms;
    game.audio = &services.sound;
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
    // Both sides are rich enough that cost does not refuse a launch unless a test lowers the
    // points.
    game.war_points = 10000;
    game.team_money[1] = 10000;
  }

  void add_plane(const char* id, const char* side, double cost, std::optional<int> avail) {
    UnitType type;
    type.id = id;
    type.name = std::string(id) + " 战机";
    type.side = side;
    type.cat = "plane";
    type.kind = "jet";
    type.cost = cost;
    type.avail = avail;
    map.roster.push_back(type);
    map.roster_by_id = index_roster(map.roster);
  }

  // The cast is unchecked and relies on SetUp having installed the real factory before the match
  // began.
  AirOperations& air() { return static_cast<AirOperations&>(*game.air); }

  Aircraft& sortie(int team, const char* type, const char* loadout, double x = 10000, double z = 10000) {
    const LaunchResult result = air().launch_sortie(team, type, loadout, x, z);
    EXPECT_TRUE(result.ok) << result.error;
    return *result.aircraft;
  }

  void step(double dt = 0.1) {
    game.clock += dt;
    game.air->tick(dt);
  }

  // The game is given the addresses of these two, so they are members and not locals of SetUp.
  ArmsFactory arms;
  RecordingServices services;
};

}  // namespace quarn
