/*
 * Checks the splitting of the command line, the filter on addresses meant for the browser, and the
 * clocks with the local time zone. The browser cases inspect the command that would be run, and
 * open_url itself is called with a refused address.
 */
#include "platform/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace quarn {
namespace {

TEST(Os, CommandLineSplitsAtTheFirstSeparator) {
  const char* argv[] = {"quarn", "--menutest", "--", "--ruletest", "--", "x"};
  // The program name is dropped, and a second "--" is an ordinary user argument. Each call
  // replaces the lists of the one before.
  set_command_line(6, argv);
  EXPECT_EQ(command_line_args(), (std::vector<std::string>{"--menutest"}));
  EXPECT_EQ(command_line_user_args(), (std::vector<std::string>{"--ruletest", "--", "x"}));
  const char* bare[] = {"quarn"};
  set_command_line(1, bare);
  EXPECT_TRUE(command_line_args().empty());
  EXPECT_TRUE(command_line_user_args().empty());
}

TEST(Os, OnlyWebAddressesReachTheBrowserAsOneArgument) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/app.apk?v=65&x=1", true},
      {"HTTP://example.com/a;b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.com", false},
      {"https://example.com/ --new-window", false},
      {"https://example.com/\nfile:///x", false},
      {"https://example.com/" + std::string(5000, 'a'), false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto command = browser_command(c.url);
    EXPECT_EQ(command.has_value(), c.opens) << c.url;
    if (command) {
      EXPECT_EQ(*command, (std::vector<std::string>{"xdg-open", c.url}));
    }
  }
  EXPECT_FALSE(open_url("file:///etc/passwd").ok);
}

TEST(Os, ClocksAndTimeZone) {
  const auto first = ticks_msec();
  EXPECT_GE(ticks_msec(), first);
  // A clock that counted seconds would stay far below this floor.
  EXPECT_GT(unix_time_msec(), 1'600'000'000'000);
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer from getenv.
  const std::string previous = saved ? saved : "";
  setenv("TZ", "CST-8", 1);  // China Standard Time, UTC+8
  tzset();
  // POSIX counts the offset westward, so -8 means eight hours ahead: 8 * 60 = 480. EXPECT lets the
  // test go on to restore TZ after a failure.
  EXPECT_EQ(local_utc_offset_minutes(), 480);
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace quarn
