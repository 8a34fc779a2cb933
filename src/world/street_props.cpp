/*
 * Dresses the roads with parked cars and street furniture, then scatters small clusters of
 * military props around the objectives and the rally point. Choices come from the position hash,
 * with a different last argument for each decision, so that one choice at a point does not fix the
 * next. The road pass and the cluster pass write into the same result, whose running counts act as
 * the limits. Clusters test against the building grid, so the grid has to be built before the
 * first of them; the road pass checks only for water.
 */
#include "world/street_props.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "geom/mesh_builder.h"
#include "sim/map_data.h"
#include "world/building_grid.h"
#include "world/roof_hash.h"

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double CAR_ROLL = 0.62;
constexpr double MIN_CAR_WIDTH = 7.0;
constexpr double MIN_SEGMENT = 1.0;
constexpr double CAR_LIFT = 2.44;
constexpr double STREET_LIFT = 2.07;
constexpr double MILITARY_LIFT = 2.1;
constexpr int DUMPSTER = 3;
constexpr int FIRST_FACING_ROAD = 4;  // lights and signs from here on face the road

// Scaling the columns after the rotation stretches the model along its own axes, so a lengthened
// car stays lengthened along its body whatever its yaw.
glm::mat4 placed(double x, double y, double z, double yaw, glm::vec3 scale) {
  glm::mat4 m(MeshBuilder::yaw_rotation(static_cast<float>(yaw)));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f);
  return m;
}

// Band ends are inclusive and must ascend, as the first one not below p wins: 40 passes 21 and 35
// and stops at 43, index 2. A value past the last band falls to the last model.
int street_model_of(int p) {
  for (std::size_t i = 0; i < StreetProps::STREET_PROP_SCALES.size(); ++i) {
    if (p <= StreetProps::STREET_PROP_SCALES[i].band_end) return static_cast<int>(i);
  }
  return static_cast<int>(StreetProps::STREET_PROP_SCALES.size()) - 1;
}

class Placer {
 public:
  Placer(const MapData& map, StreetProps& out) : map_(map), out_(out) {}

  void road(const Road& road, double density) {
    if (road.t < 1 || road.pts.size() < 2) return;
    const double h1 = _roof_hash(road.pts[0].x, road.pts[0].z, 5);
    // One hash decides both whether the road is dressed and where its first spot lies. At density
    // 0.45 the threshold is 0.414, so a hash of 0.3 passes and puts the first spot 21.8 m along.
    if (h1 > density * 0.92) return;
    double acc = 0.0;
    double next = 14.0 + 26.0 * h1;
    for (std::size_t i = 0; i + 1 < road.pts.size(); ++i) {
      const glm::dvec2 a(road.pts[i].x, road.pts[i].z);
      const glm::dvec2 b(road.pts[i + 1].x, road.pts[i + 1].z);
      const double length = glm::length(b - a);
      // Repeated or nearly repeated points have no usable direction and would divide by about
      // zero. The skipped length is not added to the distance walked.
      if (length < MIN_SEGMENT) continue;
      const glm::dvec2 u = (b - a) / length;
      const glm::dvec2 s(u.y, -u.x);
      // Both distances count from the start of the road, so the spacing carries on across bends.
      // With 100 m walked, a 50 m segment and the next spot at 130, the spot lies 30 m into this
      // segment.
      while (next <= acc + length) {
        const glm::dvec2 c = a + u * (next - acc);
        next += 28.0 + 26.0 * _roof_hash(c.x, c.y, 7);
        spot(road, c, u, s);
      }
      acc += length;
    }
  }

  // Makes up to three tries per wanted cluster, since a centre in water or a building is dropped.
  // A cluster counts as made even if its items are then rejected.
  void site(double x, double z, double radius, int clusters) {
    int made = 0;
    for (int i = 0; i < clusters * 3; ++i) {
      // The limit is tested between tries, not per item, so a cluster begun at 63 is still
      // finished and the total can pass 64.
      if (made >= clusters || out_.military_count >= StreetProps::MILITARY_STOP) return;
      const double angle = _roof_hash(x + 17.0 * i, z + 7.0 * i, 41) * 2.0 * PI;
      const double distance = radius * (0.18 + 0.52 * _roof_hash(x + 23.0 * i, z + 11.0 * i, 43));
      const double cx = x + std::cos(angle) * distance;
      const double cz = z + std::sin(angle) * distance;
      if (map_.is_water(cx, cz) || grid_._pt_in_building(cx, cz, 5.0)) continue;
      ++made;
      const int items = 2 + static_cast<int>(std::floor(_roof_hash(cx, cz, 47) * 3.0));
      for (int k = 0; k < items; ++k) {
        const double ix = cx + (_roof_hash(cx + 3.1 * k, cz + 1.7 * k, 51) - 0.5) * 4.2;
        const double iz = cz + (_roof_hash(cx + 5.3 * k, cz + 2.9 * k, 53) - 0.5) * 4.2;
        if (map_.is_water(ix, iz) || grid_._pt_in_building(ix, iz, 1.2)) continue;
        // The remainder keeps the index inside the table should the hash reach exactly 1.
        const auto model = static_cast<std::size_t>(static_cast<int>(std::floor(_roof_hash(ix, iz, 59) * 5.0)) % 5);
        out_.military[model].push_back(
            placed(ix, map_.gy(ix, iz) + MILITARY_LIFT, iz, _roof_hash(ix, iz, 61) * 2.0 * PI, glm::vec3(1.0f)));
        ++out_.military_count;
      }
    }
  }

  void rebuild_grid() { grid_ = BuildingGrid::_make_bld_grid(map_.builds); }

 private:
  // The first roll settles car or furniture for good: a spot rolled as a car on a narrow or minor
  // road stays empty instead of becoming a prop. On a 10 m road cars stand 3.55 m from the centre
  // line and props 6.7 m, just off the edge.
  void spot(const Road& road, glm::dvec2 c, glm::dvec2 u, glm::dvec2 s) {
    const double roll = _roof_hash(c.x, c.y, 11);
    const double along = std::atan2(u.x, u.y);
    if (roll < CAR_ROLL) {
      if (road.t < 2 || road.w < MIN_CAR_WIDTH || out_.car_count >= StreetProps::MAX_CARS) return;
      const double side = _roof_hash(c.x, c.y, 13) > 0.5 ? 1.0 : -1.0;
      const glm::dvec2 p = c + s * ((road.w / 2.0 - 1.45) * side);
      if (map_.is_water(p.x, p.y)) return;
      const auto model = static_cast<std::size_t>(static_cast<int>(std::floor(_roof_hash(c.x, c.y, 17) * 12.0)) % 12);
      const double yaw = along + (_roof_hash(c.x, c.y, 19) > 0.5 ? 0.0 : PI);
      out_.cars[model].push_back(placed(p.x, map_.gy(p.x, p.y) + CAR_LIFT, p.y, yaw, StreetProps::STREET_CAR_SCALE));
      ++out_.car_count;
      return;
    }
    if (out_.street_count >= StreetProps::MAX_STREET) return;
    const double side = _roof_hash(c.x, c.y, 23) > 0.5 ? 1.0 : -1.0;
    const glm::dvec2 p = c + s * ((road.w / 2.0 + 1.7) * side);
    if (map_.is_water(p.x, p.y)) return;
    const int model = street_model_of(static_cast<int>(std::floor(_roof_hash(c.x, c.y, 29) * 100.0)));
    double yaw = along;
    if (model == DUMPSTER) yaw = along + PI / 2.0;
    // The vector from the prop back to the centre line, so the yaw turns with the side it stands
    // on.
    if (model >= FIRST_FACING_ROAD) yaw = std::atan2(-s.x * side, -s.y * side);
    const float scale = StreetProps::STREET_PROP_SCALES[static_cast<std::size_t>(model)].scale;
    out_.street[static_cast<std::size_t>(model)].push_back(
        placed(p.x, map_.gy(p.x, p.y) + STREET_LIFT, p.y, yaw, glm::vec3(scale)));
    ++out_.street_count;
  }

  const MapData& map_;
  StreetProps& out_;
  BuildingGrid grid_;
};

}  // namespace

double StreetProps::density_of(std::string_view art_fx) {
  if (art_fx == "full") return 1.0;
  if (art_fx == "lite") return 0.45;
  return 0.82;
}

StreetProps StreetProps::place(const MapData& map, double density) {
  StreetProps props;
  Placer placer(map, props);
  for (const Road& road : map.roads) {
    // One full limit is not enough to stop, because later roads can still add the other sort.
    if (props.car_count >= MAX_CARS && props.street_count >= MAX_STREET) break;
    placer.road(road, density);
  }
  placer.rebuild_grid();
  // Objectives come before the rally point and so have first call on the shared military limit.
  if (map.meta.objectives) {
    for (const MapObjective& objective : *map.meta.objectives) {
      placer.site(objective.x.value_or(0.0), objective.z.value_or(0.0), objective.r.value_or(500.0), 5);
    }
  }
  if (map.meta.rally) placer.site(map.meta.rally->x, map.meta.rally->z, 260.0, 4);
  return props;
}

}  // namespace quarn
