/*
 * Runs a per-city job over the requested ids and folds the outcomes into one exit status; a
 * failing city does not stop the ones after it.
 */
#include "city_tool_run.h"

#include <fmt/format.h>

#include <vector>

#include "sim/map_data.h"

namespace quarn {

int run_city_tool(const char* tool, int argc, char** argv,
                  const std::function<bool(const std::string&)>& one_city) {
  std::vector<std::string> cities(argv + 1, argv + argc);
  if (cities.empty()) cities = {"manhattan", "tokyo", "sanfrancisco"};
  bool failed = false;
  for (const std::string& city : cities) {
    if (!MapData::is_valid_map_id(city)) {
      fmt::print(stderr, "{}: refused map id \"{}\" (not [a-z0-9_]{{1,32}})\n", tool, city);
      failed = true;
      continue;
    }
    if (!one_city(city)) failed = true;
    // Shows a finished city's lines at once, even when the output is piped.
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}

double file_size_mb(const std::filesystem::path& path) {
  std::error_code ec;
  // The error-code overload reports a missing file without throwing.
  const auto bytes = std::filesystem::file_size(path, ec);
  return ec ? 0.0 : static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace quarn
