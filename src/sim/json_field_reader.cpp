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
  if (!value) return;
  if (*value != std::floor(*value) || std::fabs(*value) > std::numeric_limits<int>::max()) {
    return fail(key, "a whole number");
  }
  out = static_cast<int>(*value);
}

const Json* JsonFieldReader::object(std::string_view key) {
  const Json* v = json_field(object_, key);
  if (v && !v->is_object()) {
    fail(key, "an object");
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

}  // namespace quarn
