#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "arms/fire_support.h"
#include "sim/battle_fixture.h"

namespace quarn {

// Jamming of one strength per mode against one team, everywhere; stands in for the jammers.
class FixedJamming : public std::remove_reference_t<decltype(*std::declval<Game&>().ew)> {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  double strength_at(int team, double /*x*/, double /*z*/, std::string_view mode) const override {
    const auto it = strength.find(std::string(mode));
    return team == jammed_team && it != strength.end() ? it->second : 0.0;
  }
  int jammed_team = 0;
  std::map<std::string, double> strength;
};

// A battle in the fight phase with the real fire-support object and 1000 war points. Its only units
// are an unarmed truck of each side in far corners, which keep the battle from ending.
class FireSupportFixture : public BattleFixture {
 protected:
  static constexpr double RALLY_X = Game::RALLY.x;
  static constexpr double RALLY_Z = Game::RALLY.z;

  void SetUp() override {
    BattleFixture::SetUp();
    auto support = std::make_unique<FireSupport>();
    fs = support.get();
    game.support = std::move(support);
    auto jamming = std::make_unique<FixedJamming>();
    jam = jamming.get();
    game.ew = std::move(jamming);
    ASSERT_TRUE(game.setup_match(11, "us"));
    game.units.clear();
    put("us_truck", 200, 200, 0);
    put("ru_truck", 19800, 19800, 1);
    game.start_fight();
    game.war_points = 1000;
  }

  Unit& put(const char* type, double x, double z, int team) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  // A gun standing deployed with full rounds.
  Unit& put_gun(const char* type, double x, double z, int team) {
    Unit& gun = put(type, x, z, team);
    gun.deployed = true;
    gun.deploy_t = 5.0;
    return gun;
  }

  // Fills the purse a team pays from.
  void set_money(int team, double amount) {
    if (team == game.local_team) {
      game.war_points = amount;
    } else if (game.team_money.contains(team)) {
      game.team_money[team] = amount;
    } else {
      game.ai_states[team].money = amount;
    }
  }

  void run(double seconds, double step = 0.1) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i) game.tick(step);
  }

  FireRequestResult offmap(int team, const char* asset, const char* mun, const char* mode, double x, double z,
                           Unit* target = nullptr) {
    return fs->request_mission(team, "offmap", asset, nullptr, mun, mode, x, z, target);
  }

  FireRequestResult from_gun(Unit& gun, const char* mun, const char* mode, double x, double z) {
    return fs->request_mission(gun.team, "unit", "", &gun, mun, mode, x, z, nullptr);
  }

  FireSupport* fs = nullptr;
  FixedJamming* jam = nullptr;
};

}  // namespace quarn
