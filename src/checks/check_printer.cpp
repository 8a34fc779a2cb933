/*
 * Formats the result lines of a run, writes them out and keeps the two counters behind the exit
 * status. The check method builds its text with line and hands it to result, which counts it, and
 * whatever is written goes through print.
 */
#include "checks/check_printer.h"

#include <fmt/format.h>

#include <utility>

namespace quarn {

CheckPrinter::CheckPrinter(std::string run_name, std::FILE* out) : run_name_(std::move(run_name)), out_(out) {}

std::string CheckPrinter::line(std::string_view run_name, bool ok, std::string_view name, std::string_view extra) {
  std::string text = fmt::format("{} {}  {}", run_name, ok ? "PASS" : "FAIL", name);
  if (!extra.empty()) {
    text += "  ";
    text += extra;
  }
  return text;
}

void CheckPrinter::start() { print(run_name_ + " start"); }

void CheckPrinter::check(std::string_view name, bool ok, std::string_view extra) {
  result(line(run_name_, ok, name, extra), ok);
}

void CheckPrinter::result(std::string_view text, bool ok) {
  if (ok) {
    ++passed_;
  } else {
    ++failed_;
  }
  print(text);
}

void CheckPrinter::reset_counts() {
  passed_ = 0;
  failed_ = 0;
}

void CheckPrinter::done() { print(fmt::format("{} done pass={} fail={}", run_name_, passed_, failed_)); }

// Surplus passes do no harm: with 63 expected, 64 passed and none failed gives 0, but 62 passed
// gives 1.
int CheckPrinter::exit_status(int expected_checks) const {
  return failed_ == 0 && passed_ >= expected_checks ? 0 : 1;
}

void CheckPrinter::print(std::string_view text) {
  fmt::print(out_, "{}\n", text);
  std::fflush(out_);
}

}  // namespace quarn
