/*
 * Decides how a newly created root starts and how it is replaced. ready() reads the start options
 * and the process-wide statics, then picks one path: splash check, boot flow, hosted check run, or
 * direct assembly with an optional battle. A reload discards the root, so whatever the next one
 * must know has to be in the statics or the settings file beforehand. The static helpers resolve
 * map ids against the packaged files and the saved settings.
 */
#include "shell/root.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "arms/arms_factory.h"
#include "core/files.h"
#include "platform/tree.h"
#include "shell/city_info.h"
#include "shell/ui_motion.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"

namespace quarn {

bool Root::map_packaged(std::string_view id) {
  std::error_code ignored;
  // The list is checked first, so an id outside it never becomes part of a path. The error_code
  // overload makes a file system error count as not packaged instead of throwing.
  return std::find(MAP_IDS.begin(), MAP_IDS.end(), id) != MAP_IDS.end() &&
         std::filesystem::exists(data_path("maps/" + std::string(id) + "/map.json"), ignored);
}

Root::Statics& Root::statics() {
  static Statics kept;
  return kept;
}

Root::Root(const ShellParts& parts, ScreenSettings& screen, StartOptions options)
    : Node3D("main"), parts_(parts), screen_(screen), options_(std::move(options)) {
  arms_ = std::make_unique<ArmsFactory>();
  // Without a model factory the battle runs without unit models.
  if (parts_.make_unit_models) unit_models_ = parts_.make_unit_models();
}

Root::~Root() = default;

std::string Root::_city_name_of(std::string_view id) {
  const CityInfo* row = find_city_info(id);
  return std::string(row ? row->name : id);
}

// Tries the saved map, then the first packaged one in MAP_IDS order, and "legacy" when none is
// packaged.
std::string Root::_resolved_map_id() {
  const auto chosen = setting_text(read_settings(), SETTING_MAP_ID.key).value_or(std::string(SETTING_MAP_ID.fallback));
  if (map_packaged(chosen)) return chosen;
  for (const std::string_view id : MAP_IDS) {
    if (map_packaged(id)) return std::string(id);
  }
  return "legacy";
}

// A saved choice stops counting once its map is no longer packaged.
bool Root::is_map_selected() {
  const Json settings = read_settings();
  const auto chosen = setting_text(settings, SETTING_MAP_ID.key).value_or(std::string(SETTING_MAP_ID.fallback));
  return setting_bool(settings, SETTING_MAP_SELECTED.key).value_or(false) && map_packaged(chosen);
}

void Root::change_map(std::string_view id) {
  if (std::find(MAP_IDS.begin(), MAP_IDS.end(), id) == MAP_IDS.end()) return;
  merge_settings({{std::string(SETTING_MAP_ID.key), std::string(id)}, {std::string(SETTING_MAP_SELECTED.key), true}});
  // A side left here would send the next ready() straight into a battle. Clearing it and setting
  // the skip flag leads to the boot flow without the splash.
  statics().auto_start_side.clear();
  statics().skip_boot_splash = true;
  _reload();
}

// ---- Start-up.

void Root::ready() {
  Statics& kept = statics();
  UIMotion::install(this);
  _ensure_net();
  shake_enabled = setting_bool(read_settings(), SETTING_CAMERA_SHAKE.key).value_or(SETTING_CAMERA_SHAKE.fallback);
  screen_.render_scale = 0.72f;
  map_choice = options_.start_map_id();
  const std::optional<std::string_view> check = options_.check_option();
  if (check == "--splashtest") {
    kept.splash_shown = true;
    _splash_test = true;
    _start_splash_flow();
    return;
  }
  // Read and cleared in one step, so the flag affects a single start.
  const bool skip_splash = std::exchange(kept.skip_boot_splash, false);
  // A first start enters with the splash, a map change without it. A reload with a side set, or
  // with neither flag, goes on to direct assembly.
  if (!check && kept.auto_start_side.empty() && (!kept.splash_shown || skip_splash)) {
    kept.splash_shown = true;
    _start_boot_flow(!skip_splash);
    return;
  }
  if (check) {
    _dispatch_hosted_run();
    return;
  }
  if (!_direct_assembly()) return;
  // Queued rather than called, so both run after any start_battle below has returned.
  tree()->call_deferred(Ref<Node>(this), [this] {
    _next_action();
    _start_menu_stand_in();
  });
  if (!kept.auto_start_side.empty()) {
    // Taken out of the statics, so a later reload does not start the same battle again.
    const std::string side = std::exchange(kept.auto_start_side, {});
    if (kept.persistent_team_sides.size() >= 2) {
      match_team_sides = kept.persistent_team_sides;
      world_match_mode = true;
    }
    start_battle(side);
  }
}

// The lambda captures the outside objects and not this, because this root is on its way out when
// the new one is made. Empty options keep a check run from being repeated after a reload.
void Root::_reload() {
  const ShellParts& parts = parts_;
  ScreenSettings& screen = screen_;
  tree()->reload_scene([&parts, &screen] { return std::make_unique<Root>(parts, screen, StartOptions{}); });
}

// The check runs the root hosts on its own scene; the rule runs start without a root.
void Root::_dispatch_hosted_run() {
  const std::string_view check = *options_.check_option();
  simtest = check != "--menutest";
  const std::function<int(Root&)>* run = nullptr;
  if (check == "--simtest") run = &parts_.run_simtest;
  if (check == "--menutest") run = &parts_.run_menutest;
  // Covers both a check with no runner here and a build that left the runner empty; the program
  // ends with status 2.
  if (!run || !*run) {
    fmt::print(stderr, "quarn: {} is not available in this build\n", check);
    tree()->quit(2);
    return;
  }
  const bool assembled = check == "--simtest" ? _assemble_for_simtest() : _direct_assembly();
  if (!assembled) return;
  // The runner's return value becomes the program's exit status.
  tree()->quit((*run)(*this));
}

}  // namespace quarn
