#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "menu/menu.h"
#include "menu/menu_root.h"
#include "menu/menu_sound.h"
#include "shell/bare_world.h"
#include "shell/city_info.h"
#include "sim/deck_presets.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"
#include "support/ui_driver.h"

namespace quarn {

// A world map picker that the test picks on, as a player would on the real one.
class FakePicker : public MapPicker {
 public:
  void reset_view(bool instant) override { resets.push_back(instant); }
  void pick(const std::string& id) { city_clicked.emit(id); }
  std::vector<bool> resets;
};

// A world whose style answers the art level of the settings file as the city world does.
class LookWorld : public BareWorld {
 public:
  void apply_time_preset(std::string_view preset) override {
    presets.emplace_back(preset);
    const std::string art = read_setting(read_settings(), SETTING_ART_FX);
    style.fx_scale = art == "full" ? 1.0 : art == "lite" ? 0.7 : 0.85;
    style.time_preset = std::string(preset);
  }
  ShellWorldStyle style_keys() const override { return style; }
  ShellWorldStyle style;
  std::vector<std::string> presets;
};

class RecordingMenuRoot : public MenuRoot {
 public:
  std::string map_choice() const override { return choice; }
  void set_shake_enabled(bool on) override { shake = on; }
  void open_announcements() override { calls.push_back("announcements"); }
  void open_online_lobby(std::string_view action) override { calls.push_back(fmt::format("lobby '{}'", action)); }
  void start_tutorial() override { calls.push_back("tutorial"); }
  void set_match_team_sides(const std::vector<std::string>& sides) override { team_sides = sides; }
  void set_world_match_mode(bool on) override { world_match_mode = on; }
  void start_battle(std::string_view side) override {
    calls.push_back(fmt::format("battle {}", side));
    // What the battle would deploy from: the active preset of the deck side, at the moment it starts.
    battle_active_preset = team_sides.size() >= 3 ? get_active_preset(team_sides[2]) : -1;
  }
  bool is_map_selected() const override { return map_selected; }
  void change_map(std::string_view id) override { calls.push_back(fmt::format("change_map {}", id)); }
  ShellWorld* world() const override { return world_node; }
  void apply_post_fx(const ShellWorldStyle& style) override {
    calls.push_back(fmt::format("post_fx {}", style.fx_scale));
  }

  std::vector<std::string> team_sides;
  bool world_match_mode = false;
  int battle_active_preset = -1;
  std::string choice = "manhattan";
  bool map_selected = true;
  bool shake = true;
  ShellWorld* world_node = nullptr;
  std::vector<std::string> calls;
};

// Records every play with the frame time; `heard` drops what the sound object drops: plays while the
// sound is off and a repeat of the same sound within 0.022 s.
class RecordingMenuSound : public MenuSound {
 public:
  void play(std::string_view name, double volume) override {
    plays.push_back({tree ? tree->time() : 0.0, std::string(name), volume, enabled});
  }
  void set_enabled(bool on) override {
    enabled = on;
    calls.push_back(on ? "enable" : "disable");
  }
  void set_enabled_flag(bool on) override { enabled = on; }
  void set_volume(std::string_view key, double value) override {
    calls.push_back(fmt::format("volume {} {:.2f}", key, value));
    vols[std::string(key)] = value;
  }
  void save_volumes() override { calls.push_back("save volumes"); }
  std::optional<double> volume(std::string_view key) const override {
    const auto found = vols.find(key);
    return found == vols.end() ? std::nullopt : std::optional<double>(found->second);
  }
  void update_ambience(std::string_view map_id, std::string_view preset) override {
    calls.push_back(fmt::format("ambience {}_{}", map_id, preset));
  }

  struct Play {
    double at;
    std::string name;
    double volume;
    bool enabled;
  };
  // The plays of `name` one would hear.
  int heard(std::string_view name) const {
    int count = 0;
    std::optional<double> last;
    for (const Play& each : plays) {
      if (each.name != name || !each.enabled) continue;
      if (!last || each.at - *last >= 0.022) ++count;
      last = each.at;
    }
    return count;
  }

  bool enabled = true;
  std::map<std::string, double, std::less<>> vols{{"master", 0.85}, {"music", 0.65}, {"sfx", 0.95}, {"ambience", 0.55}};
  std::vector<Play> plays;
  std::vector<std::string> calls;
  // Whose frame time the plays carry.
  const Tree* tree = nullptr;
};

// A menu on the UI layer over the packaged older map's data, with a recording root, sound object and
// picker, in a fresh user folder.
class MenuTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    const Result loaded = map.load_all("legacy");
    ASSERT_TRUE(loaded) << loaded.error;
    sound.tree = &ui.tree;
  }

 public:
  Menu& attach(bool with_sound = true) {
    auto made = std::make_unique<Menu>([this] {
      auto fake = std::make_unique<FakePicker>();
      picker = fake.get();
      return fake;
    });
    made->set_references(&map, &root, with_sound ? &sound : nullptr);
    menu = ui.add_screen(std::move(made));
    ui.step(2);
    return *menu;
  }
  // Clicks a button, then lets the frames pass that free replaced rows and part one press from the next
  // (the sound object hears a repeat only 0.022 s later).
  ::testing::AssertionResult click(std::string_view text) {
    auto result = ui.click(text);
    ui.step(3);
    return result;
  }
  // Presses a button found by reference (the on/off buttons share their texts).
  void press(Button* button) {
    ASSERT_NE(button, nullptr);
    ui.layout();
    ui.scroll_into_view(*button);
    ui.click_at(button->window_rect().center());
    ui.step(3);
  }
  Json settings() const { return read_settings(); }

  MapData map;
  RecordingMenuRoot root;
  RecordingMenuSound sound;
  LookWorld world;
  // Last: the screens go before the stand-ins they refer to.
  testing_ui::UiDriver ui;
  Menu* menu = nullptr;
  FakePicker* picker = nullptr;
};

}  // namespace quarn
