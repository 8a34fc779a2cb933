/*
 * Wires one battle to the map, cover, arms and models held beside it, and loads the map that the
 * checks need first.
 */
#include "checks/check_session.h"

#include <utility>

#include "checks/open_spot.h"
#include "sim/deck_presets.h"
#include "sim/settings_file.h"

namespace quarn {

CheckSession::CheckSession(std::string run_name, std::FILE* out) : printer(std::move(run_name), out) {
  game.map_data = &map;
  game.cover = &cover;
  game.arms_factory = &arms;
  game.unit_models = &models;
}

// The cover is built from the loaded map, so a failed load returns before touching it.
Result CheckSession::load_map(std::string_view map_id) {
  const Result loaded = map.load_all(map_id);
  if (!loaded) return loaded;
  cover.build_for_map(map);
  return Result::success();
}

UserFileBackup CheckSession::backup_settings() {
  return UserFileBackup({settings_file_path()});
}

UserFileBackup CheckSession::backup_decks() {
  return UserFileBackup({decks_file_path(), decks_backup_path()});
}

// The quarn:: prefix is needed, since the member's name hides the free function.
GroundPoint CheckSession::find_open_spot(double cx, double cz) const { return quarn::find_open_spot(cover, cx, cz); }

GroundPoint CheckSession::support_open_spot(double cx, double cz) const {
  return quarn::support_open_spot(cover, map, game.map_size, cx, cz);
}

}  // namespace quarn
