/*
 * Composes a map's meta block as JSON from a battle layout. Wanted positions are first moved by
 * the map's open-point search, then the spawn rings and most cameras are derived from the moved
 * points. Objectives come first because the red spawns, the tutorial enemy and the opening camera
 * all use their moved centres.
 */
#include "battle_layout.h"

#include <cmath>

namespace quarn {

namespace {

Json camera(GroundPoint target, double dist, double yaw, double pitch) {
  return {{"tx", meta_round(target.x)},
          {"tz", meta_round(target.z)},
          {"dist", dist},
          {"yaw", yaw},
          {"pitch", pitch}};
}

// `count` distinct open points around a centre, on a ring of the given radius.
Json points_around(const MapBuilder& map, GroundPoint centre, int count, double radius, double turn) {
  Json out = Json::array();
  std::vector<GroundPoint> taken;
  for (int k = 0; k < count; ++k) {
    // Spreads the points evenly, starting at `turn`: four points from 0.2 stand at about 0.2,
    // 1.77, 3.34 and 4.91 radians.
    const double a = turn + 2.0 * M_PI * k / count;
    const GroundPoint p =
        map.open_point_near(centre.x + std::cos(a) * radius, centre.z + std::sin(a) * radius, taken);
    // Each search is told which points are already used, so two ring positions do not settle on
    // the same spot. The list lasts for one call, so separate rings do not know of each other.
    taken.push_back(p);
    out.push_back(meta_point(p));
  }
  return out;
}

}  // namespace

void compose_meta(MapBuilder& map, const BattleLayout& layout) {
  Json& meta = map.meta;
  meta = Json::object();
  meta["hbase"] = 0.0;
  meta["hve"] = 1.0;
  meta["unit_scale"] = layout.unit_scale;

  Json objectives = Json::array();
  std::vector<GroundPoint> centres;
  for (const ObjectiveSpec& o : layout.objectives) {
    // The objective and its zone share this moved centre, so they stay concentric.
    const GroundPoint c = map.open_point_near(o.want.x, o.want.z);
    centres.push_back(c);
    objectives.push_back({{"id", o.id},
                          {"name", o.name},
                          {"x", meta_round(c.x)},
                          {"z", meta_round(c.z)},
                          {"r", o.r},
                          {"zone",
                           {{"cx", meta_round(c.x)},
                            {"cz", meta_round(c.z)},
                            {"hw", o.zone_hw},
                            {"hd", o.zone_hd},
                            {"rot", o.zone_rot_deg}}},
                          {"buff", {{"name", o.buff_name}, {"effects", o.effects}}}});
  }
  meta["objectives"] = objectives;

  const GroundPoint rally = map.open_point_near(layout.rally.x, layout.rally.z);
  meta["rally"] = meta_point(rally);
  meta["spawn_edges"] = points_around(map, rally, 3, 450.0, 0.3);
  meta["blue_spawns"] = points_around(map, map.open_point_near(layout.blue.x, layout.blue.z), 4, 70.0, 0.2);
  meta["yellow_spawns"] =
      points_around(map, map.open_point_near(layout.yellow.x, layout.yellow.z), 4, 70.0, 0.5);
  // Reads the first two centres without a check, so the layout must hold at least two objectives.
  // The two rings are joined into nine spawns.
  Json red = points_around(map, centres[0], 5, 180.0, 0.1);
  for (const Json& p : points_around(map, centres[1], 4, 160.0, 0.7)) red.push_back(p);
  meta["red_spawns"] = red;

  const GroundPoint tut = map.open_point_near(layout.tutorial.x, layout.tutorial.z);
  meta["tutorial"] = {{"blue", points_around(map, tut, 3, 40.0, 0.0)},
                      {"enemy", meta_point(centres[0])},
                      {"cam", camera(tut, 1500.0, 0.8, 0.55)}};
  // The midpoint is just something to look at, so it is not moved to open ground; the menu view is
  // likewise used as given.
  const GroundPoint between{(rally.x + centres[0].x) / 2, (rally.z + centres[0].z) / 2};
  meta["cam_start"] = camera(between, 2300.0, 0.8, 0.5);
  meta["cam_menu"] = camera(layout.menu_view, 4200.0, 0.8, 0.36);
  meta["style"] = layout.style;
  meta["landmarks"] = layout.landmarks;
  meta["sign_zones"] = layout.sign_zones;
  meta["special_roads"] = layout.special_roads;
}

Json sign_zone(GroundPoint at, int r, int count, Json colors) {
  return Json{
      {"x", meta_round(at.x)}, {"z", meta_round(at.z)}, {"r", r}, {"count", count}, {"colors", colors}};
}

}  // namespace quarn
