#pragma once

// A run registers with one row in the table of check_run.cpp (its option, name, number of check lines,
// map and function; rows in the order in which options take precedence), its function declared in a
// header of its own, and its name in the check-run list of tests/CMakeLists.txt.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class CheckSession;

// Which map a run plays on: the packaged older map or "manhattan" when present, else the map of the
// player's settings.
enum class CheckMap { legacy, manhattan };

struct CheckRun {
  std::string_view option;  // e.g. "--ruletest"
  std::string_view name;    // printed at the start of every line, e.g. "RULETEST"
  int expected_checks;      // lines counted by the printer when the run is complete
  CheckMap map;
  void (*run)(CheckSession& session);
};

std::span<const CheckRun> check_runs();

// The id of the map a run loads: its preferred packaged map when present; else the settings' `map_id`
// when its packaged file exists; else the first city map present; else "legacy".
std::string check_map_id(CheckMap map);

// The first run of the table whose option is among the arguments; null when none is.
const CheckRun* find_check_run(const std::vector<std::string>& args);

// Runs one check run on a fresh temporary per-user folder, removed afterwards; when QUARN_USER_DIR is set,
// the run starts from copies of that folder's settings and decks files and never writes the folder.
// Returns the exit status: 1 when any check failed, fewer checks than expected ran or the run stopped on
// an error, 2 when the run cannot start (no temporary folder, a file that cannot be copied, a map that
// cannot load).
int execute_check_run(const CheckRun& run);

}  // namespace quarn
