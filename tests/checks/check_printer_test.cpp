/*
 * Pins the exact text and the tallies that CheckPrinter gives. The form of a single line is
 * compared as a returned string, while whole runs print into a temporary stream that one test
 * rewinds and reads back. The exit status depends on the number of checks the caller expects as
 * well as on failures.
 */
#include "checks/check_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quarn {
namespace {

TEST(CheckPrinterTest, LineFormat) {
  struct Case {
    bool ok;
    const char* name;
    const char* extra;
    const char* expected;
  };
  const Case cases[] = {
      {true, "spawn", "", "RULETEST PASS  spawn"},
      {false, "spawn", "", "RULETEST FAIL  spawn"},
      {true, "range", "d=12.5 ok=true", "RULETEST PASS  range  d=12.5 ok=true"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckPrinter::line("RULETEST", c.ok, c.name, c.extra), c.expected) << c.expected;
  }
}

TEST(CheckPrinterTest, PrintsStartChecksAndTotals) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  CheckPrinter printer("EWTEST", out);
  printer.start();
  printer.check("a", true);
  printer.check("b", false, "x=1");
  printer.check("c", true);
  printer.done();
  // A stream that was just written needs a flush or a reposition before it is read, and reading
  // has to begin at the first byte.
  std::rewind(out);
  std::string text;
  for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) {
    text += static_cast<char>(ch);
  }
  std::fclose(out);
  EXPECT_EQ(text,
            "EWTEST start\nEWTEST PASS  a\nEWTEST FAIL  b  x=1\nEWTEST PASS  c\nEWTEST done pass=2 fail=1\n");
}

TEST(CheckPrinterTest, ExitStatusFailsOnAnyFailureOrMissingChecks) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  CheckPrinter printer("AIRTEST", out);
  printer.check("a", true);
  printer.check("b", true);
  EXPECT_EQ(printer.exit_status(2), 0);
  EXPECT_EQ(printer.exit_status(3), 1);  // a check never ran
  printer.check("c", false);
  // The two passes match the 2 asked for, yet the one failure is enough to give 1.
  EXPECT_EQ(printer.exit_status(2), 1);
  printer.reset_counts();
  printer.result("SOAKTEST us/normal ended=true", true);  // free-form lines count the same way
  EXPECT_EQ(printer.exit_status(1), 0);
  printer.result("SOAKTEST ru/hard ended=false", false);
  EXPECT_EQ(printer.failed(), 1);
  EXPECT_EQ(printer.exit_status(2), 1);
  printer.reset_counts();
  // A reset clears both tallies, so one printer can serve several counted runs in turn.
  EXPECT_EQ(printer.passed(), 0);
  EXPECT_EQ(printer.failed(), 0);
  std::fclose(out);
}

}  // namespace
}  // namespace quarn
