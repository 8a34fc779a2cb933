#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "arms/arms_factory.h"
#include "checks/check_printer.h"
#include "checks/headless_unit_models.h"
#include "checks/user_file_backup.h"
#include "core/result.h"
#include "sim/cover.h"
#include "sim/footprint.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

// What a check run works on: the loaded map with its grids, one battle without a world (its supporting
// arms made, unit models that draw nothing, no sound, effects or HUD), and the printer of the run's lines.
class CheckSession {
 public:
  explicit CheckSession(std::string run_name, std::FILE* out = stdout);
  CheckSession(const CheckSession&) = delete;
  CheckSession& operator=(const CheckSession&) = delete;

  // Loads the map and builds its cover and path grids (the finer city settings for a map with meta).
  Result load_map(std::string_view map_id);

  // Backups of the per-user settings file, and of the decks file with the copy a save keeps of an unusable
  // one, to restore after the checks that write them.
  static UserFileBackup backup_settings();
  static UserFileBackup backup_decks();

  // Open ground near a point (no building within 6 m), kept 200 m to 19800 m.
  GroundPoint find_open_spot(double cx, double cz) const;
  // Open dry ground near a point (no building within 4 m), kept 200 m to max(300, map size - 300).
  GroundPoint support_open_spot(double cx, double cz) const;

  MapData map;
  CoverGrid cover;
  ArmsFactory arms;
  HeadlessUnitModels models;
  Game game;
  CheckPrinter printer;
};

}  // namespace quarn
