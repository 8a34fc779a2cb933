#pragma once

#include <string>
#include <vector>

#include "core/json_util.h"
#include "map_builder.h"

namespace quarn {

struct ObjectiveSpec {
  std::string id;
  std::string name;
  GroundPoint want;  // moved onto the nearest open street
  double r = 600.0;
  double zone_hw = 500.0;
  double zone_hd = 400.0;
  double zone_rot_deg = 0.0;
  std::string buff_name;
  Json effects = Json::object();
};

// Where a battle is fought on a map. Every point is moved onto open, dry street ground before it is
// written, so units spawn on reachable ground.
struct BattleLayout {
  std::vector<ObjectiveSpec> objectives;  // at least two
  GroundPoint rally;
  GroundPoint blue;    // team 0's opening area
  GroundPoint yellow;  // team 2's opening area
  GroundPoint tutorial;
  GroundPoint menu_view;
  double unit_scale = 3.2;
  Json style = Json::object();
  Json landmarks = Json::array();
  Json sign_zones = Json::array();
  Json special_roads = Json::array();
};

// Writes the meta block of a city map from its layout.
void compose_meta(MapBuilder& map, const BattleLayout& layout);

// A sign zone entry: `count` lit signs within `r` of a map position, in the given colours.
Json sign_zone(GroundPoint at, int r, int count, Json colors);

}  // namespace quarn
