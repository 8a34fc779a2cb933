/*
 * Loads pass through _read_settings and give the caller's fallback when the lookup yields no
 * value, while the single-key saves go straight to merge_settings and don't call _write_settings.
 */
#include "sim/battle_settings.h"

#include "sim/settings_file.h"

namespace quarn {

Json BattleSettings::_read_settings() {
  return read_settings();
}

bool BattleSettings::_write_settings(const Json& settings) {
  return write_settings(settings);
}

bool BattleSettings::_load_bool_setting(std::string_view key, bool fallback) {
  return setting_bool(_read_settings(), key).value_or(fallback);
}

std::string BattleSettings::_load_string_setting(std::string_view key, std::string_view fallback) {
  return setting_text(_read_settings(), key).value_or(std::string(fallback));
}

namespace {
// The patch holds just this one key, so merge_settings has nothing else to change; its result is
// handed back as the save's success flag.
bool save_one(std::string_view key, Json value) {
  Json patch = Json::object();
  patch[std::string(key)] = std::move(value);
  return merge_settings(patch);
}
}  // namespace

bool BattleSettings::_save_bool_setting(std::string_view key, bool value) {
  return save_one(key, value);
}

bool BattleSettings::_save_string_setting(std::string_view key, std::string_view value) {
  return save_one(key, std::string(value));
}

}  // namespace quarn
