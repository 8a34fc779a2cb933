#pragma once

#include <string>
#include <string_view>

#include "core/json_util.h"

namespace quarn {

// The battle's own access to single keys of the settings file: every call reads the file afresh, and
// every save rewrites it whole with the other keys kept.
struct BattleSettings {
  static Json _read_settings();
  static bool _write_settings(const Json& settings);
  static bool _load_bool_setting(std::string_view key, bool fallback);
  static std::string _load_string_setting(std::string_view key, std::string_view fallback);
  static bool _save_bool_setting(std::string_view key, bool value);
  static bool _save_string_setting(std::string_view key, std::string_view value);
};

}  // namespace quarn
