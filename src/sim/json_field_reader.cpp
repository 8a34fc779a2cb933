/*
 * Checks and converts single keys of a JSON object, leaving the output untouched when a key is
 * absent. A wrong type is recorded in error_ and reading goes on, so a caller can read several
 * keys in a row and test ok() once at the end.
 */
#include "sim/json_field_reader.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace quarn {

void JsonFieldReader::text(std::string_view key, std::optional<std::string>& out) {
  const Json* v = json_field(object_, key);
  if (!v) return;
  if (!v->is_string()) return fail(key, "text");
  out = v->get<std::string>();
}

void JsonFieldReader::number(std::string_view key, std::optional<double>& out) {
  const Json* v = json_field(object_, key);
  if (!v) return;
  const auto value = json_finite(*v);
  if (!value) return fail(key, "a finite number");
  out = *value;
}

void JsonFieldReader::whole(std::string_view key, std::optional<int>& out) {
  std::optional<double> value;
  number(key, value);
  // Empty when the key is absent and also when number() has already recorded an error.
  if (!value) return;
  // The range must be checked before the cast, since converting a double that does not fit an int
  // is undefined. 3.0 passes, while 3.5 and 3e9 fail.
  if (*value != std::floor(*value) || std::fabs(*value) > std::numeric_limits<int>::max()) {
    return fail(key, "a whole number");
  }
  out = static_cast<int>(*value);
}

namespace {

std::optional<GroundPoint> point_of(const Json& value) {
  // Elements after the second are ignored: [10, 20, 5] reads as (10, 20).
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  const auto x = json_finite(value[0]);
  const auto z = json_finite(value[1]);
  if (!x || !z) return std::nullopt;
  return GroundPoint{*x, *z};
}

}  // namespace

std::optional<GroundPoint> JsonFieldReader::point(std::string_view key) {
  const Json* v = json_field(object_, key);
  if (!v) return std::nullopt;
  auto p = point_of(*v);
  if (!p) fail(key, "an [x, z] point");
  return p;
}

std::vector<GroundPoint> JsonFieldReader::points(std::string_view key) {
  std::vector<GroundPoint> list;
  const Json* items = array(key);
  if (!items) return list;
  for (const Json& item : *items) {
    const auto p = point_of(item);
    if (!p) {
      fail(key, "a list of [x, z] points");
      // One bad pair discards the whole list rather than leaving a gap in it.
      return {};
    }
    list.push_back(*p);
  }
  return list;
}

const Json* JsonFieldReader::object(std::string_view key) {
  const Json* v = json_field(object_, key);
  if (v && !v->is_object()) {
    fail(key, "an object");
    // Null alone does not tell a wrong type from an absent key; ok() does.
    return nullptr;
  }
  return v;
}

const Json* JsonFieldReader::array(std::string_view key) {
  const Json* v = json_field(object_, key);
  if (v && !v->is_array()) {
    fail(key, "a list");
    return nullptr;
  }
  return v;
}

void JsonFieldReader::fail(std::string_view key, std::string_view expected) {
  if (error_.empty()) error_ = fmt::format("key \"{}\" must be {}", key, expected);
}

void JsonFieldReader::fail_inside(std::string_view where, std::string_view inner_error) {
  // Nested errors read from the outside in, such as "a": key "b" must be a list.
  if (error_.empty()) error_ = fmt::format("\"{}\": {}", where, inner_error);
}

}  // namespace quarn
