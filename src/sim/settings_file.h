#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/json_util.h"

namespace quarn {

// The player's preferences: one JSON object in the per-user folder. Every user of the file reads it
// whole, sets its own keys and writes it whole, so keys it does not know survive. Nothing is cached.
inline constexpr std::string_view SETTINGS_PATH = "tolmeth_quarn_settings.json";

std::filesystem::path settings_file_path();

// The file's object; an empty object when the file is missing, unreadable or not a JSON object.
Json read_settings();
// Replaces the file with `settings` (atomically). A failure is logged once until a write succeeds
// again; the caller's own copy stays as it is.
bool write_settings(const Json& settings);
// Read-modify-write: sets the keys of `patch` and keeps every other key of the file.
bool merge_settings(const Json& patch);

// A key's value converted to a truth value (booleans, numbers) or to text (strings, booleans,
// numbers); nothing when the key is absent or the value has no such form.
std::optional<bool> setting_bool(const Json& settings, std::string_view key);
std::optional<std::string> setting_text(const Json& settings, std::string_view key);

// The key table.
struct BoolSetting {
  std::string_view key;
  bool fallback;
};

// A text key with a closed set of values; any other value reads as the fallback.
struct ChoiceSetting {
  std::string_view key;
  std::string_view fallback;
  std::span<const std::string_view> values;
  bool accepts(std::string_view value) const;
};

// A number from 0 to 1, clamped on read and on write.
struct VolumeSetting {
  std::string_view key;
  double fallback;
};

inline constexpr std::array<std::string_view, 3> MAP_ID_VALUES = {"manhattan", "tokyo", "sanfrancisco"};
inline constexpr std::array<std::string_view, 3> AI_DIFF_VALUES = {"easy", "normal", "hard"};
inline constexpr std::array<std::string_view, 3> TIME_PRESET_VALUES = {"golden", "night", "terminal"};
inline constexpr std::array<std::string_view, 3> ART_FX_VALUES = {"full", "balanced", "lite"};
inline constexpr std::array<std::string_view, 7> COLOR_PRESET_VALUES = {"film", "original", "warm", "cool",
                                                                        "noir", "vivid",    "gold"};

inline constexpr ChoiceSetting SETTING_MAP_ID{"map_id", "manhattan", MAP_ID_VALUES};
inline constexpr BoolSetting SETTING_MAP_SELECTED{"map_selected", false};
inline constexpr BoolSetting SETTING_CAMERA_SHAKE{"camera_shake", true};
inline constexpr BoolSetting SETTING_SOUND{"sound", true};
inline constexpr BoolSetting SETTING_SHARE_CTRL{"share_ctrl", false};
inline constexpr ChoiceSetting SETTING_AI_DIFF{"ai_diff", "normal", AI_DIFF_VALUES};
inline constexpr BoolSetting SETTING_TUTORIAL_DONE{"tutorial_done", false};
inline constexpr ChoiceSetting SETTING_ART_FX{"art_fx", "balanced", ART_FX_VALUES};
inline constexpr ChoiceSetting SETTING_COLOR_PRESET{"color_preset", "film", COLOR_PRESET_VALUES};
inline constexpr BoolSetting SETTING_OPEN_DEPLOY_AFTER_MAP{"open_deploy_after_map", false};
inline constexpr VolumeSetting SETTING_VOL_MASTER{"vol_master", 0.85};
inline constexpr VolumeSetting SETTING_VOL_MUSIC{"vol_music", 0.65};
inline constexpr VolumeSetting SETTING_VOL_SFX{"vol_sfx", 0.95};
inline constexpr VolumeSetting SETTING_VOL_AMBIENCE{"vol_ambience", 0.55};

// The time of day is kept per map under "map_time_" + map id; the older key "manhattan_time" stands in
// for manhattan's own key while that is absent.
inline constexpr std::string_view MAP_TIME_PREFIX = "map_time_";
inline constexpr std::string_view MANHATTAN_TIME_KEY = "manhattan_time";
inline constexpr std::string_view DEFAULT_TIME_PRESET = "golden";
std::string map_time_key(std::string_view map_id);

bool read_setting(const Json& settings, const BoolSetting& setting);
std::string read_setting(const Json& settings, const ChoiceSetting& setting);
double read_setting(const Json& settings, const VolumeSetting& setting);
std::string read_map_time(const Json& settings, std::string_view map_id);

// Stores the volume clamped to 0 to 1 (a value that is not a number stores the key's default).
void put_setting(Json& settings, const VolumeSetting& setting, double value);
// Sets the map's own key and, on manhattan, the older key too.
void put_map_time(Json& settings, std::string_view map_id, std::string_view preset);

}  // namespace quarn
