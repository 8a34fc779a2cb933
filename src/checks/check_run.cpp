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
    CheckRun{"--soaktest", "SOAKTEST", 4, run_soaktest},
    CheckRun{"--ruletest", "RULETEST", RuleCheck::CHECKS, [](CheckSession& session) { RuleCheck(session).run(); }},
    CheckRun{"--supporttest", "SUPPORTTEST", 61, run_supporttest},
    CheckRun{"--ewtest", "EWTEST", 63, run_ewtest},
    CheckRun{"--airtest", "AIRTEST", 46, run_airtest},
};

bool user_dir_given() {
  const char* folder = std::getenv("QUARN_USER_DIR");
  return folder != nullptr && *folder != '\0';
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
  const bool folder_given = user_dir_given();
  const std::filesystem::path folder = use_temporary_user_dir();
  if (!folder_given && !user_dir_given()) {
    // Without a folder of its own a run would write into the player's settings and decks.
    fmt::print(stderr, "quarn: cannot create a temporary user folder\n");
    return 2;
  }
  const int status = body();
  if (!folder_given) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return status;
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
