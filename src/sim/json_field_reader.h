#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json_util.h"

namespace quarn {

// Reads optional keys of one JSON object from a file: an absent key leaves its field absent, and the
// first key holding a value of the wrong type is kept as a one-line error.
class JsonFieldReader {
 public:
  explicit JsonFieldReader(const Json& object) : object_(object) {}

  void text(std::string_view key, std::optional<std::string>& out);
  // Finite numbers only.
  void number(std::string_view key, std::optional<double>& out);
  // A finite whole number within the range of int.
  void whole(std::string_view key, std::optional<int>& out);
  // The value when it is an object (or an array); null when absent or of the wrong type.
  const Json* object(std::string_view key);
  const Json* array(std::string_view key);

  void fail(std::string_view key, std::string_view expected);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const Json& object_;
  std::string error_;
};

}  // namespace quarn
