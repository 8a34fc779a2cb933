#pragma once

#include <string>
#include <utility>

namespace quarn {

// The outcome of an operation that may refuse: `error` is a player-facing (Chinese) text when not ok.
struct Result {
  bool ok = true;
  std::string error;

  static Result success() { return {}; }
  static Result failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace quarn
