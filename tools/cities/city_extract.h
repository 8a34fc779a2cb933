#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/footprint.h"

namespace quarn {

// One building of an extract: the minimum-area oriented rectangle of its footprint. w runs along the
// rectangle's own x axis (cos rot, sin rot), d along its own z axis; area is the true footprint area.
struct ExtractBuilding {
  double x = 0, z = 0, w = 0, d = 0, rot = 0, h = 0, area = 0;
  bool measured = false;  // false: the source's default height
};

// Road classes in the order of the extract's class names.
enum class ExtractRoadClass : std::uint8_t { motorway, trunk, primary, secondary, tertiary, minor, service, rail };
inline constexpr std::string_view EXTRACT_ROAD_CLASSES[] = {"motorway", "trunk", "primary", "secondary",
                                                            "tertiary", "minor", "service", "rail"};

struct ExtractRoad {
  ExtractRoadClass cls = ExtractRoadClass::minor;
  bool bridge = false;
  bool tunnel = false;
  std::string name;
  std::vector<GroundPoint> pts;
};

// A polygon: its outer ring first, then its holes.
struct ExtractPolygon {
  std::string cls;
  std::vector<std::vector<GroundPoint>> rings;
};

// What the map generator reads of one real city: a 20 km box in local metres (x east, z south from the
// box's north-west corner). Coordinates, sizes and heights keep the source's 0.1 m, rotations its
// 0.001 rad; a building's area comes back as its share of the rectangle to 1/63.
struct CityExtract {
  std::vector<ExtractBuilding> buildings;
  std::vector<ExtractRoad> roads;
  std::vector<ExtractPolygon> water;
  std::vector<ExtractPolygon> parks;
};

// The committed form: columns of whole numbers in the source's units, deltas where neighbours are close,
// compressed with zstd.
std::string encode_city_extract(const CityExtract& city);
// Nothing, with a one-line reason, for bytes that are not a whole extract.
std::optional<CityExtract> decode_city_extract(std::string_view bytes, std::string* error = nullptr);

}  // namespace quarn
