#pragma once

#include <optional>
#include <string>

#include "core/json_util.h"

namespace quarn {

// The outcome of one request to the game server. A caller decides by `ok` alone, reads what it needs
// from `data` and on failure shows `error` (its own default text when that is empty).
struct ApiResult {
  bool ok = false;
  int status = 0;             // the HTTP status; 0 when the request did not start or no status came
  std::optional<Json> data;   // the reply's JSON object, on success and on error statuses alike
  std::string error;
};

}  // namespace quarn
