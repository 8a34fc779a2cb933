#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arms/arms_factory.h"
#include "core/files.h"
#include "hud/hud.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/recording_services.h"
#include "sim/temp_user_dir.h"
#include "support/recording_hud_root.h"
#include "support/ui_driver.h"

namespace quarn {

// An aircraft in the air for a team, under missile warning for `rwr_t` seconds.
inline Aircraft aircraft(std::string id, int team, double rwr_t = 0.0) {
  Aircraft plane;
  plane.id = std::move(id);
  plane.team = team;
  plane.rwr_t = rwr_t;
  return plane;
}

// Stand-ins for the supporting arms that answer what a test sets.
class StubFireSupport : public FireSupportArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  SupportTeamStats get_team_stats(int /*team*/) const override { return stats; }
  SupportTeamStats stats;
};

class StubEw : public EwArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::string get_status_text(int /*team*/) const override { return status; }
  EwTeamStats get_team_stats(int /*team*/) const override { return stats; }
  std::string status = "我方干扰：无";
  EwTeamStats stats;
};

class StubAir : public AirArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  AirStats get_stats(int /*team*/) const override { return stats; }
  std::vector<const Aircraft*> get_aircraft(int team) const override {
    std::vector<const Aircraft*> list;
    for (const Aircraft& plane : fleet) {
      if (team < 0 || plane.team == team) list.push_back(&plane);
    }
    return list;
  }
  const Aircraft* get_selected_air() const override {
    for (const Aircraft& plane : fleet) {
      if (plane.id == selected) return &plane;
    }
    return nullptr;
  }
  std::string selected_id() const override { return selected; }
  void deselect() override { selected.clear(); }
  AirStats stats;
  std::vector<Aircraft> fleet;
  std::string selected;
};

// A HUD on the UI layer over a real battle on the packaged older map with its supporting arms, a
// recording root object and a recording sound object.
class HudTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    // The map without its grids: the HUD's battles deploy and order, they do not path.
    const Result loaded = map.load_all("legacy");
    ASSERT_TRUE(loaded) << loaded.error;
    game.map_data = &map;
    game.arms_factory = &arms;
  }

 public:
  // Open to the case tables, which arrange a battle through the fixture.
  void start(std::string_view side = "us", bool tutorial = false) {
    ASSERT_TRUE(game.setup_match(20260101, side, tutorial));
  }
  Hud& attach() {
    auto made = std::make_unique<Hud>();
    made->game = &game;
    made->orders = &game;
    made->map_data = &map;
    made->main_node = &root;
    made->audio = &sound;
    hud = ui.add_screen(std::move(made));
    return *hud;
  }
  // The battle set up for a side with the HUD on it, polled once.
  Hud& battle(std::string_view side = "us", bool tutorial = false) {
    start(side, tutorial);
    attach();
    poll();
    return *hud;
  }
  // Frames at 60 per second until the HUD has polled once more.
  void poll() { ui.run_for(Hud::POLL_S + 1e-6); }
  std::string hint() const { return hud->hint_label->text(); }
  // The sounds the HUD played, as "play <name> <volume>".
  const std::vector<std::string>& sounds() const { return log.calls; }

  ArmsFactory arms;
  MapData map;
  Game game;
  RecordingHudRoot root;
  ServiceLog log;
  RecordingSound sound{log};
  // Last: the screens go before the battle and the stand-ins they refer to.
  testing_ui::UiDriver ui;
  Hud* hud = nullptr;
};

}  // namespace quarn
