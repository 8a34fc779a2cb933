#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json_util.h"
#include "sim/footprint.h"

namespace quarn {

// A camera record of the meta block. Its readers apply their own defaults, so absent keys stay absent.
struct MapCamera {
  std::optional<double> tx;
  std::optional<double> tz;
  std::optional<double> dist;
  std::optional<double> yaw;
  std::optional<double> pitch;
};

// The capture rectangle of an objective entry; rot in degrees as in the file.
struct MapObjectiveZone {
  std::optional<double> cx;
  std::optional<double> cz;
  std::optional<double> hw;
  std::optional<double> hd;
  std::optional<double> rot;
};

// An objective's buff as written: its name and effect key to number.
struct MapObjectiveBuff {
  std::string name;
  std::map<std::string, double> effects;
};

// One entry of the meta objectives, as written; match set-up applies the defaults.
struct MapObjective {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<double> x;
  std::optional<double> z;
  std::optional<double> r;
  std::optional<MapObjectiveZone> zone;
  std::optional<MapObjectiveBuff> buff;
};

struct MapTutorial {
  std::vector<GroundPoint> blue;
  std::optional<GroundPoint> enemy;
  std::optional<MapCamera> cam;
};

// The map file's meta block. The look keys belong to the world and stay JSON.
struct MapMeta {
  double hbase = 0.0;
  double hve = 1.0;
  double unit_scale = 3.2;
  std::optional<std::vector<MapObjective>> objectives;
  std::optional<GroundPoint> rally;
  std::vector<GroundPoint> spawn_edges;
  std::vector<GroundPoint> blue_spawns;
  std::vector<GroundPoint> yellow_spawns;
  std::vector<GroundPoint> red_spawns;
  std::optional<MapTutorial> tutorial;  // only a non-empty block
  std::optional<MapCamera> cam_start;
  std::optional<MapCamera> cam_menu;
  Json style = Json::object();
  Json landmarks = Json::array();
  Json sign_zones = Json::array();
  Json special_roads = Json::array();
  // Whether the file's meta block is a non-empty object (selects the finer grid settings).
  bool present = false;
};

// Reads a meta block; nothing, with a one-line reason, when a key holds a value of the wrong shape.
std::optional<MapMeta> parse_map_meta(const Json& block, std::string* error = nullptr);

}  // namespace quarn
