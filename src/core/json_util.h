#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quarn {

using Json = nlohmann::json;

// Parses without throwing. On failure returns nothing and, when `error` is given, a one-line reason.
std::optional<Json> parse_json(std::string_view text, std::string* error = nullptr);
// Reads and parses a whole file; nothing when it is missing, unreadable or not JSON.
std::optional<Json> read_json_file(const std::filesystem::path& path, std::string* error = nullptr);

// Field readers that never throw: absent keys and values of the wrong type give nothing.
std::optional<double> json_number(const Json& object, std::string_view key);
std::optional<std::string> json_string(const Json& object, std::string_view key);
std::optional<bool> json_bool(const Json& object, std::string_view key);
const Json* json_field(const Json& object, std::string_view key);

// A finite number, else nothing (NaN and infinities never reach the rules).
std::optional<double> json_finite(const Json& value);
// A whole number that fits 64 bits (ids, counts and times from outside), else nothing.
std::optional<std::int64_t> json_integer(const Json& value);

template <typename T>
T json_number_or(const Json& object, std::string_view key, T fallback) {
  const auto v = json_number(object, key);
  return v ? static_cast<T>(*v) : fallback;
}
inline std::string json_string_or(const Json& object, std::string_view key, std::string fallback) {
  auto v = json_string(object, key);
  return v ? std::move(*v) : std::move(fallback);
}
inline bool json_bool_or(const Json& object, std::string_view key, bool fallback) {
  return json_bool(object, key).value_or(fallback);
}

}  // namespace quarn
