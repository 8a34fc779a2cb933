#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arms/arms_factory.h"
#include "arms/ew.h"
#include "arms/fire_support.h"
#include "sim/battle_fixture.h"
#include "sim/recording_services.h"

namespace quarn {

// A battle in its fight phase with the real electronic-warfare and fire-support objects and no units
// but those a test puts down. Steps tick only those two objects, as the battle's tick does first.
class EwFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    game.arms_factory = &arms;
    game.audio = &services.sound;
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
  }

  ElectronicWarfare& ew() { return static_cast<ElectronicWarfare&>(*game.ew); }
  FireSupport& support() { return static_cast<FireSupport&>(*game.support); }

  Unit& put(const char* id, double x, double z, int team) {
    Unit* unit = game.spawn_unit(id, x, z, team, 0.0);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  // A unit that has stood long enough to be deployed.
  Unit& put_deployed(const char* id, double x, double z, int team, const std::string& mode = "comm") {
    Unit& unit = put(id, x, z, team);
    unit.deployed = true;
    unit.deploy_t = 3.0;
    unit.ew_mode = mode;
    return unit;
  }

  // A counter-battery radar standing deployed and switched on.
  Unit& put_radar(double x, double z, int team) {
    Unit& radar = put(team == 1 ? "ru_radar" : "us_radar", x, z, team);
    radar.deployed = true;
    radar.deploy_t = 3.0;
    return radar;
  }

  void step(double dt = 0.1) {
    game.clock += dt;
    game.ew->tick(dt);
    game.support->tick(dt);
  }

  void run(double seconds, double dt = 0.1) {
    for (long i = std::lround(seconds / dt); i > 0; --i) step(dt);
  }

  std::string last_log(int team) {
    const auto lines = support().get_log(team, 1);
    return lines.empty() ? std::string() : lines.back().text;
  }

  ArmsFactory arms;
  RecordingServices services;
};

}  // namespace quarn
