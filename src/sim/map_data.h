#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "core/result.h"
#include "sim/footprint.h"
#include "sim/map_meta.h"
#include "sim/unit_type.h"

namespace quarn {

// A road of the roads file: class 0 (walkway) to 4 (main road), carriageway width in m, centre line.
struct Road {
  int t = 0;
  double w = 8.0;
  std::vector<GroundPoint> pts;
};

// One battlefield and the unit roster, loaded once and read-only afterwards. The fields are public so
// every subsystem (and a test) can read or fill them directly.
class MapData {
 public:
  static constexpr int BUILD_STRIDE = 6;  // x, z, w, d, rot, h
  static constexpr int TREE_STRIDE = 5;   // x, z, scale, rot, phase
  static constexpr int COLOR_STRIDE = 3;  // r, g, b
  static constexpr double LEGACY_BASE_Y = 1800.0;
  static constexpr double LEGACY_VE = 1.5;

  std::string map_id;
  bool is_legacy = false;
  std::filesystem::path base_dir;  // the map's folder

  double size_m = 20000.0;
  int HS = 0;
  std::vector<float> H;  // HS × HS raw heights, row j (along z) after row, column i along x
  double base_y = 0.0;
  double ve = 1.0;

  std::vector<float> builds;  // BUILD_STRIDE reals per building; the index is the building's bid
  std::vector<float> trees;   // TREE_STRIDE reals per tree
  std::vector<float> ruins;   // BUILD_STRIDE reals per box
  std::vector<float> rubble;  // BUILD_STRIDE reals per box
  int tree_n = 0;
  std::vector<std::uint8_t> colors;  // COLOR_STRIDE bytes per building
  std::vector<std::uint8_t> roofs;   // COLOR_STRIDE bytes per building, or unused
  std::vector<std::uint8_t> styles;  // one byte per building, or empty

  std::vector<std::uint8_t> water_data;  // water_res × water_res bytes, row along z
  int water_res = 0;                     // 0 without a water grid

  std::vector<Road> roads;
  std::vector<UnitType> roster;  // file order
  RosterIndex roster_by_id;      // id to its index in roster

  MapMeta meta;
  Json markers = Json::object();
  GroundPoint center;
  Json map_json;  // the whole parsed map file

  std::string name_text = "岚铠 · 洛弥";
  std::string subtitle = "KESTLIN · TOLMETH";

  // Full paths; mask_path is empty for the legacy map.
  std::filesystem::path ground_path;
  std::filesystem::path minimap_path;
  std::filesystem::path mask_path;

  // Loads map `id`, its roads and the roster from the packaged data folder. A map that is missing, has
  // a bad id or a bad file falls back to the legacy map (a bad file with a warning); fails only when
  // the legacy map or the roster cannot be loaded.
  Result load_all(std::string_view id = "manhattan");
  // The same from another data folder.
  Result load_all_from(const std::filesystem::path& data_root, std::string_view id);

  // Map ids name a folder: [a-z0-9_]{1,32}.
  static bool is_valid_map_id(std::string_view id);

  // Ground height in m: (sample_h − base_y) × ve.
  double gy(double x, double z) const;
  // Raw bilinear height; points outside the map take the nearest edge.
  double sample_h(double x, double z) const;
  bool is_water(double x, double z) const;

  int building_count() const { return static_cast<int>(builds.size() / BUILD_STRIDE); }
  int ruin_count() const { return static_cast<int>(ruins.size() / BUILD_STRIDE); }
  int rubble_count() const { return static_cast<int>(rubble.size() / BUILD_STRIDE); }
  // Facade style 0..4 of building bid: 2 without a style array, larger values read as 4.
  int building_style(int bid) const;
  // Whether roofs holds a colour for every building.
  bool has_roofs() const;
  // The row of a type id, or null.
  const UnitType* unit_type(std::string_view id) const;
};

}  // namespace quarn
