/*
 * Reads and writes whole files and works out where the packaged data and the per-user files live.
 * A write follows a fixed order: make the folder, clear the leftovers of dead writers, create a
 * fresh temporary, write, fsync, close, rename. A failure before the rename takes effect unlinks
 * the temporary and leaves the target as it was. The folder functions read the environment on each
 * call and keep no state.
 */
#include "core/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace quarn {
namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  // An empty file sets failbit on buffer, not on in, so it reads as an empty string rather than as
  // nothing.
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(buffer).str();
}

namespace {

// A temporary is "<name>.tmp.<pid>.<n>" beside its target: unique to one call, and its writer's
// process id tells whether that writer still runs.
std::string temporary_prefix(const fs::path& path) { return path.filename().string() + ".tmp."; }

// Signal 0 only probes. A process of another user gives EPERM and still runs, so only ESRCH counts
// as gone. A pid of 0 or below would address process groups.
bool writer_is_gone(pid_t pid) { return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the target's temporaries left by writers that were killed mid-write.
void remove_stale_temporaries(const fs::path& path) {
  const std::string prefix = temporary_prefix(path);
  std::error_code ec;
  fs::directory_iterator it(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
  // A folder that cannot be listed just ends the loop, since a failed cleanup must not stop the
  // write.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const char* digits = name.data() + prefix.size();
    pid_t pid = 0;
    const auto [end, parse_error] = std::from_chars(digits, name.data() + name.size(), pid);
    // For "roster.json.tmp.123.0" the pid is 123 and end points at the dot. If the digits end the
    // name, *end is the string's terminating null, so the read stays in bounds.
    if (parse_error != std::errc() || *end != '.' || !writer_is_gone(pid)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

// Creates a fresh temporary for the target; -1 with errno set when none can be made.
int create_temporary(const fs::path& path, bool owner_only, fs::path& temp) {
  // Shared by all threads, so names differ within the process. O_EXCL catches a leftover from an
  // earlier process with the same pid, and the loop then tries the next number.
  static std::atomic<std::uint64_t> next{0};
  for (int attempt = 0; attempt < 64; ++attempt) {
    temp = path;
    temp += fmt::format(".tmp.{}.{}", ::getpid(), next++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, owner_only ? 0600 : 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

Result write_file_atomic(const fs::path& path, std::string_view bytes, bool owner_only) {
  std::error_code ec;
  // The error is not checked here: if the folder is still missing, creating the temporary fails
  // and reports it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  remove_stale_temporaries(path);
  fs::path temp;
  const int fd = create_temporary(path, owner_only, temp);
  if (fd < 0) return Result::failure(fmt::format("无法写入文件 {}: {}", path.string(), std::strerror(errno)));
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      // close() and unlink() may change errno, so it is kept for the message.
      const int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return Result::failure(fmt::format("无法写入文件 {}: {}", path.string(), std::strerror(saved)));
    }
    // write() may take fewer bytes than asked; the loop goes on with the rest.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete data. close() runs even after a failed fsync, so the descriptor is released.
  const bool synced = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !synced) {
    ::unlink(temp.c_str());
    return Result::failure(fmt::format("无法写入文件 {}", path.string()));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return Result::failure(fmt::format("无法写入文件 {}: {}", path.string(), std::strerror(saved)));
  }
  return Result::success();
}

namespace {
// Unset and empty look the same to the callers, so both fall through to the next choice.
std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
}  // namespace

fs::path data_dir() {
  const std::string env = env_or_empty("QUARN_DATA_DIR");
  if (!env.empty()) return env;
  return QUARN_DEFAULT_DATA_DIR;
}

// An absolute argument replaces the folder, as operator/ does for std::filesystem::path.
fs::path data_path(std::string_view relative) { return data_dir() / fs::path(relative); }

std::optional<std::string> data_dir_problem() {
  // Every battle and screen needs the roster: a folder without it holds no game data.
  constexpr std::string_view kRoster = "data/roster.json";
  const fs::path folder = data_dir();
  std::error_code ec;
  if (fs::is_regular_file(folder / kRoster, ec)) return std::nullopt;
  return fmt::format("no game data at {} ({} not found): set QUARN_DATA_DIR to the game's data folder",
                     folder.string(), kRoster);
}

fs::path user_dir() {
  const std::string env = env_or_empty("QUARN_USER_DIR");
  if (!env.empty()) return env;
  const std::string xdg = env_or_empty("XDG_DATA_HOME");
  if (!xdg.empty()) return fs::path(xdg) / "quarn";
  const std::string home = env_or_empty("HOME");
  return fs::path(home.empty() ? "." : home) / ".local" / "share" / "quarn";
}

fs::path user_path(std::string_view file_name) { return user_dir() / fs::path(file_name); }

}  // namespace quarn
