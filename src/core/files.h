#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace quarn {

// Reads a whole file; nothing when it is missing or unreadable.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Writes a whole file through a temporary file in the same folder renamed over the old one, so a crash
// never leaves half a file: the target holds the old bytes or the new ones. Each call makes a
// temporary of its own (threads and processes may write the same file at once) and removes those
// that killed writers left. `owner_only` creates it with mode 0600. Creates missing parent folders.
Result write_file_atomic(const std::filesystem::path& path, std::string_view bytes, bool owner_only = false);

// The read-only packaged data folder: QUARN_DATA_DIR, else the one assembled at build time.
std::filesystem::path data_dir();
// A path inside the packaged data folder, e.g. data_path("data/roster.json").
std::filesystem::path data_path(std::string_view relative);
// Nothing when the data folder holds the game's data (its roster); else one line naming the folder
// tried and QUARN_DATA_DIR.
std::optional<std::string> data_dir_problem();

// The per-user folder: QUARN_USER_DIR, else $XDG_DATA_HOME/quarn, else ~/.local/share/quarn.
std::filesystem::path user_dir();
std::filesystem::path user_path(std::string_view file_name);

}  // namespace quarn
