#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quarn {

// The frame both city tools share: the map ids of the command line (default manhattan, tokyo,
// sanfrancisco) in order, each refused unless it is a plain map id (it becomes a folder name), then
// `one_city` per id. Returns the exit status: non-zero when an id was refused or a city failed.
int run_city_tool(const char* tool, int argc, char** argv,
                  const std::function<bool(const std::string&)>& one_city);

// A written file's size in MiB, 0 when it is missing.
double file_size_mb(const std::filesystem::path& path);

}  // namespace quarn
