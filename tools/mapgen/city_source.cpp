/*
 * Loads a city's extract and its named places from one folder, then answers place lookups from
 * memory. The extract is decoded before the places are read, and the first failure ends the load
 * with a reason and no source, so a caller never holds a half-filled one.
 */
#include "city_source.h"

#include "core/files.h"
#include "core/json_util.h"

namespace quarn {

std::optional<CitySource> CitySource::load(const std::filesystem::path& folder, std::string* error) {
  auto fail = [&](const std::string& reason) -> std::optional<CitySource> {
    if (error) *error = reason;
    return std::nullopt;
  };
  CitySource source;
  const std::filesystem::path extract_path = folder / "extract.qcx";
  const auto bytes = read_file(extract_path);
  if (!bytes) return fail("cannot read " + extract_path.string());
  std::string reason;
  auto extract = decode_city_extract(*bytes, &reason);
  if (!extract) return fail(extract_path.string() + ": " + reason);
  source.extract_ = std::move(*extract);

  const std::filesystem::path places_path = folder / "places.json";
  const auto doc = read_json_file(places_path, &reason);
  if (!doc) return fail(reason);
  const Json* places = json_field(*doc, "places");
  if (!places || !places->is_object()) return fail(places_path.string() + " has no \"places\" object");
  for (const auto& [name, entry] : places->items()) {
    const auto x = json_number(entry, "x");
    const auto z = json_number(entry, "z");
    if (!x || !z) return fail(places_path.string() + ": place \"" + name + "\" has no x and z");
    source.places_.emplace(name, GroundPoint{*x, *z});
  }
  return source;
}

GroundPoint CitySource::place(std::string_view name) const {
  const auto it = places_.find(name);
  if (it != places_.end()) return it->second;
  // Recorded even though the method is const, so a caller can look up all its places first and
  // check the list once at the end; a name asked for twice is listed twice.
  missing_.emplace_back(name);
  return {};
}

}  // namespace quarn
