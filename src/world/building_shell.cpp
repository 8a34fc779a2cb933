/*
 * Turns one entry of the map's packed lists into what its shell needs: the record, the stacked
 * boxes and the look. The functions share no state, and building_record reads without a range
 * check, so the index must be below the building count.
 */
#include "world/building_shell.h"

#include <algorithm>
#include <glm/common.hpp>

#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr glm::dvec3 DEFAULT_FACADE{0.72, 0.70, 0.66};
constexpr glm::dvec3 DEFAULT_ROOF{0.45, 0.44, 0.42};
constexpr int DEFAULT_STYLE = 2;
constexpr int MAX_STYLE = 4;

glm::dvec3 color_at(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  const std::size_t at = index * MapData::COLOR_STRIDE;
  return glm::dvec3(bytes[at], bytes[at + 1], bytes[at + 2]) / 255.0;
}

}  // namespace

BuildingRecord building_record(const MapData& map, int index) {
  const float* r = &map.builds[static_cast<std::size_t>(index) * MapData::BUILD_STRIDE];
  return {r[0], r[1], r[2], r[3], r[4], r[5]};
}

std::vector<ShellTier> shell_tiers(double h) {
  if (h <= MIN_SHELL_HEIGHT) return {};
  std::vector<ShellTier> tiers;
  const auto stack = [&](double share, double scale) {
    // Starts each box where the one below ends, so the calls must run bottom to top. For h = 200
    // the tiers are 144, 32 and 24 m tall and start at 0, 144 and 176; each branch's shares add up
    // to 1, which puts the top at h.
    const double bottom = tiers.empty() ? 0.0 : tiers.back().bottom + tiers.back().height;
    tiers.push_back({bottom, share * h, scale});
  };
  if (h > 110.0) {
    stack(0.72, 1.0);
    stack(0.16, 0.78);
    stack(0.12, 0.56);
  } else if (h > 55.0) {
    stack(0.8, 1.0);
    stack(0.2, 0.78);
  } else {
    stack(1.0, 1.0);
  }
  return tiers;
}

ShellLook shell_look(const MapData& map, int index, double brightness) {
  const auto i = static_cast<std::size_t>(index);
  const auto n = static_cast<std::size_t>(map.building_count());
  ShellLook look{DEFAULT_FACADE, DEFAULT_ROOF, DEFAULT_STYLE};
  if (map.colors.size() >= (i + 1) * MapData::COLOR_STRIDE) look.facade = color_at(map.colors, i);
  if (map.has_roofs()) look.roof = color_at(map.roofs, i);
  // Codes above MAX_STYLE are held at it, so 9 becomes 4.
  if (map.styles.size() >= n) look.style = std::min<int>(map.styles[i], MAX_STYLE);
  if (brightness != 1.0) {
    look.facade = glm::min(look.facade * brightness, glm::dvec3(1.0));
    look.roof = glm::min(look.roof * brightness, glm::dvec3(1.0));
  }
  return look;
}

}  // namespace quarn
