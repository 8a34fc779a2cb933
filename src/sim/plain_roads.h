#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sim/map_data.h"

namespace quarn {

// The roads of a roads file in its plain form, read without building a JSON document: an array of
// objects with no keys but "t" (a whole number), "w" (a number) and "pts" (a list of [x, z] number
// pairs), each at most once. Nothing for any other text, which the general reader then takes.
std::optional<std::vector<Road>> read_plain_roads(std::string_view text);

}  // namespace quarn
