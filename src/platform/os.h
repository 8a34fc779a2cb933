#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace quarn {

// Milliseconds of a monotonic clock since the program started.
std::int64_t ticks_msec();
// Seconds since the program started, monotonic.
double program_time();
// Wall clock: milliseconds since 1970-01-01 UTC.
std::int64_t unix_time_msec();
// The local time zone's offset from UTC in minutes, daylight saving included.
int local_utc_offset_minutes();

// The command line, kept once by main(). Arguments before a "--" separator and those after it.
void set_command_line(int argc, const char* const* argv);
const std::vector<std::string>& command_line_args();
const std::vector<std::string>& command_line_user_args();

std::optional<std::string> environment_variable(const char* name);

// Holds the allocator to two heaps: the software GL driver's many threads would each keep a heap of
// their own with free pages that are never handed back (a hundred MiB once a city is drawn). Call first
// thing in main().
void limit_heap_arenas();

// Keeps the display from blanking while the game runs (needs the video system up).
void set_keep_screen_on(bool on);

// The argument vector that opens an http or https address in the system browser; nothing for any
// other address (a server-given link must not open local files or other programs).
std::optional<std::vector<std::string>> browser_command(std::string_view url);
// Runs browser_command without a shell and without waiting for the browser.
Result open_url(std::string_view url);

}  // namespace quarn
