#include "checks/check_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "checks/air_check.h"
#include "checks/check_session.h"
#include "checks/ew_check.h"
#include "checks/rule_check.h"
#include "checks/soak_check.h"
#include "checks/support_check.h"
#include "core/files.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

// In the order in which the options take precedence when several are given.
constexpr std::array kRuns = {
    CheckRun{"--soaktest", "SOAKTEST", 4, CheckMap::legacy, run_soaktest},
    CheckRun{"--ruletest", "RULETEST", RuleCheck::CHECKS, CheckMap::legacy,
             [](CheckSession& session) { RuleCheck(session).run(); }},
    CheckRun{"--supporttest", "SUPPORTTEST", 61, CheckMap::manhattan, run_supporttest},
    CheckRun{"--ewtest", "EWTEST", 63, CheckMap::manhattan, run_ewtest},
    CheckRun{"--airtest", "AIRTEST", 46, CheckMap::manhattan, run_airtest},
};

bool packaged(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

bool city_map_packaged(std::string_view id) {
  return MapData::is_valid_map_id(id) && packaged(data_path("maps/" + std::string(id) + "/map.json"));
}

bool user_dir_given() {
  const char* folder = std::getenv("QUARN_USER_DIR");
  return folder != nullptr && *folder != '\0';
}

}  // namespace

std::span<const CheckRun> check_runs() { return kRuns; }

std::string check_map_id(CheckMap map) {
  if (map == CheckMap::legacy && packaged(data_path("data/map.json"))) return "legacy";
  if (map == CheckMap::manhattan && city_map_packaged("manhattan")) return "manhattan";
  const auto chosen = setting_text(read_settings(), SETTING_MAP_ID.key);
  if (chosen && SETTING_MAP_ID.accepts(*chosen) && city_map_packaged(*chosen)) return *chosen;
  for (const std::string_view id : MAP_ID_VALUES) {
    if (city_map_packaged(id)) return std::string(id);
  }
  return "legacy";
}

const CheckRun* find_check_run(const std::vector<std::string>& args) {
  for (const CheckRun& run : kRuns) {
    if (std::find(args.begin(), args.end(), run.option) != args.end()) return &run;
  }
  return nullptr;
}

int execute_check_run(const CheckRun& run) {
  const bool folder_given = user_dir_given();
  const std::filesystem::path folder = use_temporary_user_dir();
  if (!folder_given && !user_dir_given()) {
    // Without a folder of its own a run would write into the player's settings and decks.
    fmt::print(stderr, "quarn: cannot create a temporary user folder\n");
    return 2;
  }
  int status = 0;
  {
    CheckSession session{std::string(run.name)};
    const Result loaded = session.load_map(check_map_id(run.map));
    if (loaded) {
      run.run(session);
      status = session.printer.exit_status(run.expected_checks);
    } else {
      fmt::print(stderr, "quarn: {}\n", loaded.error);
      status = 2;
    }
  }
  if (!folder_given) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return status;
}

}  // namespace quarn
