/*
 * Parses JSON, reporting malformed text through an empty result, and reads single fields with type
 * checks. read_json_file passes the file's text to parse_json and puts the path before its reason.
 * The keyed readers look up through json_field and then test the type, so callers cannot tell an
 * absent key from a wrong type. Strings are not converted: "5" is no number.
 */
#include "core/json_util.h"

#include "core/files.h"

namespace quarn {

std::optional<Json> parse_json(std::string_view text, std::string* error) {
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    if (error) {
      // Parse again with exceptions only to learn where it failed.
      try {
        const Json unused = Json::parse(text.begin(), text.end());
        (void)unused;
      } catch (const Json::exception& e) {
        *error = e.what();
      }
    }
    return std::nullopt;
  }
  return value;
}

std::optional<Json> read_json_file(const std::filesystem::path& path, std::string* error) {
  const auto text = read_file(path);
  if (!text) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::string reason;
  auto value = parse_json(*text, &reason);
  if (!value && error) *error = path.string() + ": " + reason;
  return value;
}

const Json* json_field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  // The pointer leads into object, so it must not outlive it or a change that removes the field.
  return it == object.end() ? nullptr : &*it;
}

std::optional<double> json_finite(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Integers beyond 2^53 may be rounded here; json_integer reads stored integers without going
  // through double.
  const double v = value.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::int64_t> json_integer(const Json& value) {
  if (value.is_number_integer()) {
    // is_number_integer() is also true for unsigned values, and one above INT64_MAX would not fit
    // the signed result.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::nullopt;
    }
    return value.get<std::int64_t>();
  }
  // Floats count when they are whole: 3.0 gives 3, 3.5 gives nothing.
  const auto v = json_finite(value);
  // 2^63 itself is out of range; every double below it converts exactly.
  if (!v || std::trunc(*v) != *v || std::fabs(*v) >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(*v);
}

std::optional<double> json_number(const Json& object, std::string_view key) {
  const Json* v = json_field(object, key);
  return v ? json_finite(*v) : std::nullopt;
}

std::optional<std::string> json_string(const Json& object, std::string_view key) {
  const Json* v = json_field(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<bool> json_bool(const Json& object, std::string_view key) {
  const Json* v = json_field(object, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

}  // namespace quarn
