#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quarn {

// Prints the lines of one check run ("<RUN> start", one PASS/FAIL line per check, "<RUN> done ...")
// and counts its results.
class CheckPrinter {
 public:
  CheckPrinter(std::string run_name, std::FILE* out = stdout);

  // "<RUN> PASS  <name>" or "<RUN> FAIL  <name>", then "  <extra>" when extra is not empty.
  static std::string line(std::string_view run_name, bool ok, std::string_view name, std::string_view extra);

  void start();
  void check(std::string_view name, bool ok, std::string_view extra = {});
  // A free-form result line (runs without PASS/FAIL lines), counted like a check.
  void result(std::string_view text, bool ok);
  // Prints a line as it is, counting nothing.
  void print(std::string_view text);
  // Sets both counters back to 0.
  void reset_counts();
  void done();

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  // 1 when any check failed or fewer checks ran than the run has, else 0.
  int exit_status(int expected_checks) const;

 private:
  std::string run_name_;
  std::FILE* out_;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace quarn
