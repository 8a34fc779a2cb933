/*
 * Wraps the operating system services the program needs: clocks, command line, environment,
 * allocator and screen saver settings, and opening links. Most functions stand alone; the command
 * line and the list of started browsers are kept in function-local statics. open_url gets its
 * arguments from browser_command, which decides what may be opened, then starts the process and
 * records its id for a later call to reap.
 */
#include "platform/os.h"

#include <SDL_video.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace quarn {

namespace {

// Set during static initialization, before main runs. Both monotonic clocks count from it.
const auto program_start = std::chrono::steady_clock::now();

struct CommandLine {
  std::vector<std::string> args;
  std::vector<std::string> user_args;
};

CommandLine& command_line() {
  static CommandLine line;
  return line;
}

// Longest address handed to the browser.
constexpr std::size_t kMaxUrlLength = 4096;

bool starts_with_scheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Browsers already started and not yet reaped.
std::vector<pid_t>& started_browsers() {
  static std::vector<pid_t> pids;
  return pids;
}

void reap_finished_browsers() {
  std::erase_if(started_browsers(), [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means still running, so that id stays. A reaped child returns its id and an
    // error returns -1; both leave the list.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

std::int64_t ticks_msec() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               program_start)
      .count();
}

double program_time() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - program_start).count();
}

std::int64_t unix_time_msec() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int local_utc_offset_minutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC: 19800 gives 330, and zones west of it come out negative.
  return static_cast<int>(local.tm_gmtoff / 60);
}

void set_command_line(int argc, const char* const* argv) {
  CommandLine line;
  bool after_separator = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Only the first "--" separates: "a -- b -- c" gives args "a" and user args "b", "--", "c".
    if (!after_separator && arg == "--") {
      after_separator = true;
      continue;
    }
    (after_separator ? line.user_args : line.args).push_back(arg);
  }
  command_line() = std::move(line);
}

const std::vector<std::string>& command_line_args() {
  return command_line().args;
}
const std::vector<std::string>& command_line_user_args() {
  return command_line().user_args;
}

void limit_heap_arenas() {
  mallopt(M_ARENA_MAX, 2);
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

void set_keep_screen_on(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

std::optional<std::vector<std::string>> browser_command(std::string_view url) {
  if (url.size() > kMaxUrlLength) return std::nullopt;
  if (!starts_with_scheme(url, "https://") && !starts_with_scheme(url, "http://")) return std::nullopt;
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  if (!clean) return std::nullopt;
  return std::vector<std::string>{"xdg-open", std::string(url)};
}

Result open_url(std::string_view url) {
  const auto command = browser_command(url);
  if (!command) return Result::failure("链接地址无效");
  reap_finished_browsers();
  std::vector<char*> argv;
  // The pointers borrow from command, which has to outlive the spawn call. The list must end in a
  // null pointer.
  for (const auto& arg : *command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return Result::failure("无法打开浏览器");
  }
  // Kept so that a later open_url can collect the exit status; until then a finished child remains
  // as a zombie.
  started_browsers().push_back(pid);
  return Result::success();
}

}  // namespace quarn
