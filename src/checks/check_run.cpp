#include "checks/check_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "checks/air_check.h"
#include "checks/check_session.h"
#include "checks/ew_check.h"
#include "checks/map_check.h"
#include "checks/rule_check.h"
#include "checks/soak_check.h"
#include "checks/support_check.h"
#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "sim/deck_presets.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

// In the order in which the options take precedence when several are given.
constexpr std::array kRuns = {
    CheckRun{"--maptest", "MAPTEST", 1, run_maptest},
    CheckRun{"--soaktest", "SOAKTEST", 4, run_soaktest},
    CheckRun{"--ruletest", "RULETEST", RuleCheck::CHECKS, [](CheckSession& session) { RuleCheck(session).run(); }},
    CheckRun{"--supporttest", "SUPPORTTEST", 61, run_supporttest},
    CheckRun{"--ewtest", "EWTEST", 63, run_ewtest},
    CheckRun{"--airtest", "AIRTEST", 46, run_airtest},
};

// The player's files a run reads, copied into its own folder so that it sees what the game would see
// and writes none of them. False, with a line saying why, when a readable file cannot be copied.
bool copy_user_files(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const std::string_view name : {SETTINGS_PATH, SAVE_PATH}) {
    const std::filesystem::path source = from / name;
    std::error_code error;
    if (!std::filesystem::exists(source, error)) continue;
    const auto bytes = std::filesystem::is_regular_file(source, error) ? read_file(source) : std::nullopt;
    if (!bytes) {
      // The game itself reads such a file as missing.
      fmt::print(stderr, "quarn: cannot read {}; the run goes on without it\n", source.string());
      continue;
    }
    if (const Result copied = write_file_atomic(to / name, *bytes); !copied) {
      fmt::print(stderr, "quarn: cannot copy {} for the run: {}\n", source.string(), copied.error);
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const CheckRun> check_runs() { return kRuns; }

const CheckRun* find_check_run(const std::vector<std::string>& args) {
  for (const CheckRun& run : kRuns) {
    if (std::find(args.begin(), args.end(), run.option) != args.end()) return &run;
  }
  return nullptr;
}

int in_check_user_folder(const std::function<int()>& body) {
  const char* given = std::getenv("QUARN_USER_DIR");
  const bool folder_given = given != nullptr && *given != '\0';
  const std::filesystem::path given_folder = user_dir();
  const TemporaryUserDir folder;
  if (!folder.ok()) {
    // Without a folder of its own a run would write into the player's settings and decks.
    fmt::print(stderr, "quarn: cannot create a temporary user folder\n");
    return 2;
  }
  if (folder_given && !copy_user_files(given_folder, folder.path())) return 2;
  try {
    return body();
  } catch (const std::exception& error) {
    fmt::print(stderr, "quarn: the run stopped: {}\n", error.what());
    return 1;
  }
}

int execute_check_run(const CheckRun& run, const std::string& map_id) {
  return in_check_user_folder([&] {
    CheckSession session{std::string(run.name)};
    const Result loaded = session.load_map(map_id);
    if (!loaded) {
      fmt::print(stderr, "quarn: {}\n", loaded.error);
      return 2;
    }
    run.run(session);
    return session.printer.exit_status(run.expected_checks);
  });
}

}  // namespace quarn
