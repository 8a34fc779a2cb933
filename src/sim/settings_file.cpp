/*
 * Loads and saves the settings object and turns its loosely typed values into checked ones. The
 * typed readers go through setting_bool, setting_text or json_number and use the setting's
 * fallback when the value is absent or unsuitable. The put functions change only the caller's
 * object, so write_settings must follow for the change to reach the disk.
 */
#include "sim/settings_file.h"

#include <algorithm>
#include <cmath>

#include "core/files.h"
#include "core/log.h"

namespace quarn {

std::filesystem::path settings_file_path() {
  return user_path(SETTINGS_PATH);
}

Json read_settings() {
  auto settings = read_json_file(settings_file_path());
  if (!settings || !settings->is_object()) return Json::object();
  return std::move(*settings);
}

bool write_settings(const Json& settings) {
  // One warning per run of failures, not one per call: writers save on every slider step.
  static bool failure_reported = false;
  // The replace handler turns invalid UTF-8 into a replacement character, where the default
  // handler would throw.
  const Result written =
      write_file_atomic(settings_file_path(), settings.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (written.ok) {
    failure_reported = false;
    return true;
  }
  if (!failure_reported) {
    log_warn("settings not saved: {}", written.error);
    failure_reported = true;
  }
  return false;
}

bool merge_settings(const Json& patch) {
  Json settings = read_settings();
  // Only top-level keys merge: a nested object in the patch replaces the stored one whole, and a
  // null is stored as null.
  for (const auto& [key, value] : patch.items()) settings[key] = value;
  return write_settings(settings);
}

std::optional<bool> setting_bool(const Json& settings, std::string_view key) {
  const Json* value = json_field(settings, key);
  if (!value) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  if (const auto number = json_finite(*value)) return *number != 0.0;
  return std::nullopt;
}

std::optional<std::string> setting_text(const Json& settings, std::string_view key) {
  const Json* value = json_field(settings, key);
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_boolean() || value->is_number()) return value->dump();
  return std::nullopt;
}

bool ChoiceSetting::accepts(std::string_view value) const {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::string map_time_key(std::string_view map_id) {
  return std::string(MAP_TIME_PREFIX) + std::string(map_id);
}

bool read_setting(const Json& settings, const BoolSetting& setting) {
  return setting_bool(settings, setting.key).value_or(setting.fallback);
}

namespace {
std::string validated_choice(const std::optional<std::string>& value, const ChoiceSetting& setting) {
  return value && setting.accepts(*value) ? *value : std::string(setting.fallback);
}
}  // namespace

std::string read_setting(const Json& settings, const ChoiceSetting& setting) {
  return validated_choice(setting_text(settings, setting.key), setting);
}

double read_setting(const Json& settings, const VolumeSetting& setting) {
  const auto value = json_number(settings, setting.key);
  return value ? std::clamp(*value, 0.0, 1.0) : setting.fallback;
}

std::string read_map_time(const Json& settings, std::string_view map_id) {
  const std::string key = map_time_key(map_id);
  auto value = setting_text(settings, key);
  // The older key counts only while manhattan's own key is missing. If the own key holds a text
  // outside the presets, the result is golden even when the older key says night.
  if (!json_field(settings, key) && map_id == "manhattan") value = setting_text(settings, MANHATTAN_TIME_KEY);
  // time_setting only views key, so key must be a local that outlives it.
  const ChoiceSetting time_setting{key, DEFAULT_TIME_PRESET, TIME_PRESET_VALUES};
  return validated_choice(value, time_setting);
}

void put_setting(Json& settings, const VolumeSetting& setting, double value) {
  // Clamping would let NaN through, so finiteness is tested first: 1.3 stores 1, while infinity
  // stores the fallback.
  settings[setting.key] = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : setting.fallback;
}

void put_map_time(Json& settings, std::string_view map_id, std::string_view preset) {
  // The preset is stored unchecked; read_map_time checks it on reading.
  settings[map_time_key(map_id)] = preset;
  if (map_id == "manhattan") settings[MANHATTAN_TIME_KEY] = preset;
}

}  // namespace quarn
