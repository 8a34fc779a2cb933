/*
 * Walks the roads segment by segment and sets lamps, cars, furniture and trees at evenly spaced
 * stations beside or on the roadway. Whether a station is used, on which side and with which
 * variant comes from position hashes with a salt per decision, so the result repeats for the same
 * map. The running counts are both the result and the check against the caps, which makes road
 * order matter: once a kind is full, later roads get none of it.
 */
#include "street_life.h"

#include <cmath>
#include <numbers>

#include "sim/map_data.h"
#include "street_models.h"
#include "world/roof_hash.h"

namespace quarn {
namespace {

struct Caps {
  int car;
  int lamp;
  int furn;
  int tree;
};

Caps caps_of(std::string_view city) {
  if (city == "tokyo") return {1900, 900, 720, 420};
  if (city == "sanfrancisco") return {1250, 680, 480, 580};
  return {1800, 760, 620, 650};
}

glm::vec4 lamp_color_of(std::string_view city) {
  if (city == "tokyo") return rgb(0.88, 0.92, 1.0);
  if (city == "sanfrancisco") return rgb(0.96, 0.8, 0.58);
  return rgb(0.95, 0.86, 0.66);
}

// The y of the 2D direction is world z. This is the inverse of the models' forward (sin yaw, 0,
// cos yaw): (0, 1) gives 0 and (1, 0) gives a quarter turn.
double yaw_of(const glm::dvec2& dir) {
  return std::atan2(dir.x, dir.y);
}

}  // namespace

StreetCounts add_street_life(BakeChunks& chunks, const MapData& map, std::string_view city,
                             const CityBakeStyle& style) {
  const Caps caps = caps_of(city);
  const StreetModels models(city, lamp_color_of(city));
  StreetCounts n;
  int road_number = 0;
  for (const Road& road : map.roads) {
    // Counted before the skip below, so a skipped road still uses its number. The number salts the
    // start of the stations, which lets roads leaving the same point start differently.
    const int r = ++road_number;
    if (road.pts.size() < 2 || road.t < 1) continue;
    const double w = road.w;
    for (std::size_t k = 0; k + 1 < road.pts.size(); ++k) {
      const glm::dvec2 a(road.pts[k].x, road.pts[k].z);
      const glm::dvec2 b(road.pts[k + 1].x, road.pts[k + 1].z);
      const double length = glm::length(b - a);
      // Also keeps the division below away from zero for doubled points.
      if (length < 2.0) continue;
      const glm::dvec2 u = (b - a) / length;
      const glm::dvec2 normal(u.y, -u.x);
      // Stations every `step` metres from a hashed start; `place` gets the station, side and point.
      const auto stations = [&](double step, double start_salt, int& count, int cap, auto&& place) {
        // The count is a reference that the callback raises only when it places something, so
        // stations it turns down do not use up the cap. With a step of 60, a hash of 0.5 and a 100
        // m segment, the stations lie at 30 and 90.
        for (double s = _roof_hash(a.x, a.y, start_salt) * step; s < length && count < cap; s += step) {
          place(a + u * s);
        }
      };
      const auto side_of = [](const glm::dvec2& p, double salt) {
        return _roof_hash(p.x, p.y, salt) > 0.5 ? 1.0 : -1.0;
      };
      const auto ground = [&](const glm::dvec2& p, double lift) {
        return glm::dvec3(p.x, map.gy(p.x, p.y) + lift, p.y);
      };
      stations(60.0, 501 + r, n.lamps, caps.lamp, [&](const glm::dvec2& station) {
        const double side = side_of(station, 502);
        // Just outside the road edge: a 10 m road puts the lamp 6.85 m from the centre line. Its
        // forward points away from the road, as the arm reaches backwards.
        const glm::dvec2 p = station + normal * (side * (w / 2.0 + 1.85));
        models.lamp(chunks.at(p.x, p.y), ground(p, 2.05), yaw_of(normal * side));
        ++n.lamps;
      });
      if (road.t >= 3 && w >= 6.4) {
        stations(23.0, 511 + r, n.cars, caps.car, [&](const glm::dvec2& station) {
          if (_roof_hash(station.x, station.y, 512) >= 0.34) return;
          const double side = side_of(station, 513);
          // Inside the edge, along the kerb: 3.65 m from the centre line on a 10 m road, and 1.85
          // m at the least width of 6.4.
          const glm::dvec2 p = station + normal * (side * (w / 2.0 - 1.35));
          // Cars on the negative side face against the segment. The hash adds up to 0.05 radians
          // either way, so that a row is not perfectly straight.
          const double yaw =
              yaw_of(u) + (side < 0.0 ? std::numbers::pi : 0.0) + (_roof_hash(p.x, p.y, 515) - 0.5) * 0.1;
          models.car(chunks.at(p.x, p.y), ground(p, 2.42), yaw, _roof_hash(p.x, p.y, 514));
          ++n.cars;
        });
      }
      stations(50.0, 521 + r, n.furniture, caps.furn, [&](const glm::dvec2& station) {
        if (_roof_hash(station.x, station.y, 522) >= 0.48) return;
        const double side = side_of(station, 523);
        const glm::dvec2 p = station + normal * (side * (w / 2.0 + 1.55));
        models.furniture(chunks.at(p.x, p.y), ground(p, 2.05), yaw_of(normal), _roof_hash(p.x, p.y, 524),
                         _roof_hash(p.x, p.y, 525));
        ++n.furniture;
      });
      if (road.t >= 2) {
        stations(36.0, 531 + r, n.street_trees, caps.tree, [&](const glm::dvec2& station) {
          if (_roof_hash(station.x, station.y, 532) >= 0.52) return;
          const double side = side_of(station, 533);
          const glm::dvec2 p = station + normal * (side * (w / 2.0 + 2.25));
          const double scale = 0.62 + 0.34 * _roof_hash(p.x, p.y, 534);
          // The modulo folds a hash of exactly 1, which would give index 4, back to 0.
          const auto tint_index = static_cast<std::size_t>(static_cast<int>(4.0 * _roof_hash(p.x, p.y, 535)) %
                                                           static_cast<int>(style.tree_colors.size()));
          models.street_tree(chunks.at(p.x, p.y), ground(p, 2.05), scale, style.tree_colors[tint_index]);
          ++n.street_trees;
        });
      }
    }
  }
  return n;
}

}  // namespace quarn
