#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cities/city_extract.h"

namespace quarn {

// What the generator reads of one real city (data/cities/<id>/): its extract and its named places.
class CitySource {
 public:
  // Fails, with a one-line reason, when a file is missing or malformed.
  static std::optional<CitySource> load(const std::filesystem::path& folder, std::string* error);

  const CityExtract& extract() const { return extract_; }
  // A named place; the origin for a name the city does not have, which `missing_places` then lists.
  GroundPoint place(std::string_view name) const;
  const std::vector<std::string>& missing_places() const { return missing_; }

 private:
  CityExtract extract_;
  std::map<std::string, GroundPoint, std::less<>> places_;
  mutable std::vector<std::string> missing_;
};

}  // namespace quarn
