#pragma once

#include <span>
#include <string_view>

namespace quarn {

// The shown texts of one city map, as the loading screen and the menu present it.
struct CityInfo {
  std::string_view id;
  std::string_view name;
  std::string_view en;
  // Three lines joined by line breaks.
  std::string_view desc;
};

// The three city maps in their shown order.
std::span<const CityInfo> city_infos();
// The row of `id`, or nothing for an id outside the table (such as "legacy").
const CityInfo* find_city_info(std::string_view id);
// The row of `id`, the "manhattan" row for an id outside the table.
const CityInfo& city_info_or_default(std::string_view id);

}  // namespace quarn
