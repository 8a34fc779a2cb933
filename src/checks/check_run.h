#pragma once

// A run registers with one row in the table of check_run.cpp (its option, name, number of check lines
// and function; rows in the order in which options take precedence), its function declared in a header
// of its own, and its name in the check-run list of tests/CMakeLists.txt. The map it plays on follows
// the start-up's choice over every option given (StartOptions::start_map_id).

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class CheckSession;

struct CheckRun {
  std::string_view option;  // e.g. "--ruletest"
  std::string_view name;    // printed at the start of every line, e.g. "RULETEST"
  int expected_checks;      // lines counted by the printer when the run is complete
  void (*run)(CheckSession& session);
};

std::span<const CheckRun> check_runs();

// The first run of the table whose option is among the arguments; null when none is.
const CheckRun* find_check_run(const std::vector<std::string>& args);

// Runs one check run on map `map_id` in its own folder (see in_check_user_folder). Returns the exit
// status: 1 when any check failed, fewer checks than expected ran or the run stopped on an error, 2 when
// the run cannot start (no folder of its own, a file that cannot be copied, a map that cannot load).
int execute_check_run(const CheckRun& run, const std::string& map_id);

// Runs `body` in a fresh temporary per-user folder, removed afterwards; when QUARN_USER_DIR is set, the
// body starts from copies of that folder's settings and decks files and never writes the folder. 2 when
// the folder cannot be made or a file cannot be copied; 1 when the body stops on an error.
int in_check_user_folder(const std::function<int()>& body);

}  // namespace quarn
