#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace quarn {

class MapData;

// One building of the map's packed list: centre, footprint along its own x and z axes, yaw, height.
struct BuildingRecord {
  double x = 0.0;
  double z = 0.0;
  double w = 0.0;
  double d = 0.0;
  double rot = 0.0;
  double h = 0.0;
};
BuildingRecord building_record(const MapData& map, int index);

// One stacked box of a building's massing: where it starts above the building's base, how tall it
// is, and how much of the footprint it keeps.
struct ShellTier {
  double bottom = 0.0;
  double height = 0.0;
  double scale = 1.0;
};
// Buildings at or under this height are not drawn at all.
inline constexpr double MIN_SHELL_HEIGHT = 0.5;
// The building sinks this far into the ground, so that no slope shows a gap under it.
inline constexpr double SHELL_SINK = 2.5;
// The boxes of a building of height `h`: one up to 55 m, two up to 110 m, three above; none at or
// under 0.5 m.
std::vector<ShellTier> shell_tiers(double h);

// The colours and facade style a building's shell is drawn with. Colours are sRGB-encoded 0..1.
struct ShellLook {
  glm::dvec3 facade{0.0};
  glm::dvec3 roof{0.0};
  int style = 2;
};
// Facade colour per building (a default where the list falls short); roof colours and style codes
// only when their lists cover every building, else one default for all; both colours scaled by
// `brightness` and capped at 1.
ShellLook shell_look(const MapData& map, int index, double brightness);

}  // namespace quarn
