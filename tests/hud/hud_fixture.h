#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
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

// Records of the supporting arms at a ground point, for the player's team 0.
inline CbContact cb_contact(double x, double z, double ttl = 14.0) {
  CbContact contact;
  contact.x = x;
  contact.z = z;
  contact.ttl = ttl;
  return contact;
}
inline IntelContact intel_contact(double x, double z, double ttl, std::string source = "电子战车·通信干扰") {
  IntelContact contact;
  contact.x = x;
  contact.z = z;
  contact.ttl = ttl;
  contact.source = std::move(source);
  return contact;
}
inline RadarWarning radar_warning(double x, double z, double impact_t) {
  RadarWarning warning;
  warning.x = x;
  warning.z = z;
  warning.impact_t = impact_t;
  warning.delivered = true;
  return warning;
}

// Stand-ins for the supporting arms that answer what a test sets.
class StubFireSupport : public FireSupportArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  SupportTeamStats get_team_stats(int /*team*/) const override { return stats; }
  std::vector<IllumZone> get_illum_zones() const override { return illum; }
  std::vector<CbContact> get_cb_contacts(int /*team*/) const override { return contacts; }
  std::vector<RadarWarning> get_warnings(int /*team*/) const override { return warnings; }
  std::vector<SupplyPoint> get_supply_points(int /*team*/) const override { return supply; }
  std::vector<const FireMission*> get_missions(int /*team*/) const override {
    std::vector<const FireMission*> list;
    for (const FireMission& mission : missions) list.push_back(&mission);
    return list;
  }
  double _radar_range(const Unit* /*unit*/) const override { return radar_range; }
  SupportTeamStats stats;
  std::vector<IllumZone> illum;
  std::vector<CbContact> contacts;
  std::vector<RadarWarning> warnings;
  std::vector<SupplyPoint> supply;
  std::vector<FireMission> missions;
  double radar_range = 3500.0;
};

class StubEw : public EwArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::string get_status_text(int /*team*/) const override { return status; }
  EwTeamStats get_team_stats(int /*team*/) const override { return stats; }
  std::vector<EwEmitter> get_emitters() const override { return emitters; }
  std::vector<const IntelContact*> get_intel_contacts(int /*team*/) const override {
    std::vector<const IntelContact*> list;
    for (const IntelContact& contact : intel) list.push_back(&contact);
    return list;
  }
  // Comm jamming purple, everything else grey, as a test tells them apart.
  RgbColor mode_color(std::string_view mode) const override {
    return mode == "comm" ? RgbColor{0.7, 0.4, 1.0} : RgbColor{0.5, 0.5, 0.5};
  }
  std::string mode_short(std::string_view mode) const override { return mode == "comm" ? "通信" : "静默"; }
  std::string status = "我方干扰：无";
  EwTeamStats stats;
  std::vector<EwEmitter> emitters;
  std::vector<IntelContact> intel;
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
  const Aircraft* aircraft_by_id(std::string_view id) const override {
    for (const Aircraft& plane : fleet) {
      if (plane.id == id && !plane.dead) return &plane;
    }
    return nullptr;
  }
  std::vector<const AirMissile*> missiles() const override {
    std::vector<const AirMissile*> list;
    for (const AirMissile& missile : flying) list.push_back(&missile);
    return list;
  }
  AirStats stats;
  std::vector<Aircraft> fleet;
  std::string selected;
  std::vector<AirMissile> flying;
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
  // Stand-in arms in place of the battle's, reached through stub_support, stub_ew and stub_air.
  void use_stub_arms() {
    auto fire = std::make_unique<StubFireSupport>();
    stub_support = fire.get();
    game.support = std::move(fire);
    auto jamming = std::make_unique<StubEw>();
    stub_ew = jamming.get();
    game.ew = std::move(jamming);
    auto air_arm = std::make_unique<StubAir>();
    stub_air = air_arm.get();
    game.air = std::move(air_arm);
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
  StubFireSupport* stub_support = nullptr;
  StubEw* stub_ew = nullptr;
  StubAir* stub_air = nullptr;
};

// A colour as "rrggbb@alpha", as tests compare what was drawn.
inline std::string colour_text(Color color) {
  return fmt::format("{:02x}{:02x}{:02x}@{:.2f}", std::lround(color.r * 255), std::lround(color.g * 255),
                     std::lround(color.b * 255), color.a);
}

}  // namespace quarn
