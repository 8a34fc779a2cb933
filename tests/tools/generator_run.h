#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"

namespace quarn {

// Runs a generator afresh into a folder of its own (`"<tool>" "<folder>" <more_args>`) and expects each
// of `files` there to hold the same bytes, not none, as the build's data folder holds.
inline void expect_fresh_run_equals_build(const std::string& tool, const std::string& more_args,
                                          const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  const fs::path out = fs::temp_directory_path() /
                       ("quarn_" + fs::path(tool).stem().string() + "_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = "\"" + tool + "\" \"" + out.string() + "\" " + more_args + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto fresh = read_file(out / file);
    const auto built = read_file(data_dir() / file);
    ASSERT_TRUE(fresh && built);
    EXPECT_FALSE(fresh->empty());
    EXPECT_TRUE(*fresh == *built) << "sizes " << fresh->size() << " and " << built->size();
  }
  fs::remove_all(out);
}

// A generator given no arguments fails.
inline void expect_refuses_no_arguments(const std::string& tool) {
  const std::string command = "\"" + tool + "\" > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace quarn
