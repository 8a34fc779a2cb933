#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json_util.h"
#include "sim/footprint.h"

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
  // An [x, z] pair of finite numbers, and a list of them.
  std::optional<GroundPoint> point(std::string_view key);
  std::vector<GroundPoint> points(std::string_view key);
  // The value when it is an object (or an array); null when absent or of the wrong type.
  const Json* object(std::string_view key);
  const Json* array(std::string_view key);

  // The object at `key` read by read_block(JsonFieldReader&) with a reader of its own; its first error
  // fails this reader too, under the key's name.
  template <typename ReadBlock>
  auto block(std::string_view key, ReadBlock read_block) -> std::optional<std::invoke_result_t<ReadBlock&, JsonFieldReader&>> {
    const Json* value = object(key);
    if (!value) return std::nullopt;
    JsonFieldReader inner(*value);
    auto result = read_block(inner);
    if (!inner.ok()) {
      fail_inside(key, inner.error());
      return std::nullopt;
    }
    return result;
  }

  const Json& json() const { return object_; }
  void fail(std::string_view key, std::string_view expected);
  // Keeps an error found inside the value at `where`.
  void fail_inside(std::string_view where, std::string_view inner_error);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const Json& object_;
  std::string error_;
};

}  // namespace quarn
