#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "arms/arms_factory.h"
#include "sim/battle_fixture.h"
#include "sim/battle_settings.h"

namespace quarn {

// A fight on the test roster, with the plane rows of both sides and an infrared-guided gun added, the
// real supporting arms and an empty field; the player attacks as team 0, the computer defends as team 1.
class AiArmsFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    for (const auto& [id, side, cost] : {std::tuple{"us_a10", "us", 260}, std::tuple{"us_f35", "us", 320},
                                         std::tuple{"ru_su25", "ru", 240}, std::tuple{"ru_su34", "ru", 300}}) {
      UnitType type;
      type.id = id;
      type.name = std::string(id);
      type.side = side;
      type.cat = "plane";
      type.kind = "jet";
      type.cost = cost;
      type.avail = 2;
      map.roster.push_back(type);
    }
    UnitType infrared_gun;
    infrared_gun.id = "us_aa";
    infrared_gun.side = "us";
    infrared_gun.cat = "sup";
    infrared_gun.kind = "aa";
    map.roster.push_back(infrared_gun);
    map.roster_by_id = index_roster(map.roster);
  }

  void start(const char* difficulty = "normal", const std::vector<std::string>& team_sides = {}) {
    ASSERT_TRUE(BattleSettings::_save_string_setting("ai_diff", difficulty));
    game.arms_factory = &arms;
    ASSERT_TRUE(game.setup_match(9, "us", false, team_sides));
    game.units.clear();
    game.phase = BattlePhase::fight;
  }

  Unit& put(const char* type_id, int team, double x, double z) {
    Unit* unit = game.spawn_unit(type_id, x, z, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  }

  AiTeamState& defender() { return game.ai_states.at(1); }

  ArmsFactory arms;
};

}  // namespace quarn
