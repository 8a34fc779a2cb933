#pragma once

#include <filesystem>
#include <string>

namespace quarn {

// Where the service client talks to and keeps its session.
struct NetSettings {
  std::string base_url;                // the game server's base address
  std::filesystem::path session_path;  // the session record
  double timeout_s = 25.0;             // of every HTTP request
  std::string trusted_pem;             // trusted certificates instead of the system's (tests), PEM

  // VARKON_BASE_URL, else the build's default server (none unless configured: requests then fail
  // to start); VARKON_SESSION_PATH, else "varkon_account.json" in the per-user folder.
  static NetSettings from_environment();
};

}  // namespace quarn
