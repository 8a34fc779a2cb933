#include <cmath>

#include "block_filler.h"
#include "grid_district.h"
#include "maps.h"
#include "noise.h"
#include "profile.h"

namespace quarn {

namespace {

// The battle places its built-in forces at fixed points, so the town, the expressway and the open
// ground around the attackers' rally point sit where those points expect them.
constexpr double BASE_Y = 1800.0;
constexpr double EXAGGERATION = 1.5;
const GroundPoint TOWN{10430.0, 11758.0};
const GroundPoint TOLL_PLAZA{8200.0, 12250.0};
const GroundPoint RALLY{8900.0, 12200.0};

// The expressway runs along the valley floor from west to east.
const Profile EXPRESSWAY_Z{{0, 13400},     {3000, 13000},  {6000, 12600},  {8200, 12420},
                           {10000, 12700}, {12500, 12900}, {15000, 12500}, {20000, 11800}};
const Profile VALLEY_Z{{0, 12800}, {5000, 12500}, {10000, 12000}, {15000, 11900}, {20000, 11400}};

double ground_m(const Noise& noise, double x, double z) {
  // A broad valley with terraced hills to the north and south.
  const double across = std::abs(z - VALLEY_Z(x));
  const double hills = smoothstep(1600, 5200, across) * (220.0 + 260.0 * noise.fbm(x, z, 3000.0, 4));
  const double floor = 40.0 + 25.0 * noise.fbm(x, z, 2500.0, 3);
  const double town_flat = 1.0 - 0.8 * std::exp(-std::pow(std::hypot(x - TOWN.x, z - TOWN.z) / 1800.0, 2));
  return floor + hills * town_flat + 12.0 * smoothstep(600, 1600, across) * noise.value(x, z, 600.0);
}

int style_for(double h, Rng& rng) {
  if (h > 40) return rng.randf() < 0.6 ? 0 : 2;
  if (h > 14) return 2;
  return rng.randf() < 0.5 ? 3 : 4;
}

}  // namespace

GroundLook build_legacy(MapBuilder& map) {
  const Noise noise(1800);
  Rng rng(1800);
  map.set_heights([&](double x, double z) { return BASE_Y + ground_m(noise, x, z) / EXAGGERATION; });
  map.paint_cover([&](double x, double z, LandCover& c) {
    const double across = std::abs(z - VALLEY_Z(x));
    if (across > 2600) {
      c = noise.fbm(x, z, 900.0, 3) > 0.4 ? LandCover::forest : LandCover::grass;
    } else if (std::hypot(x - TOWN.x, z - TOWN.z) > 1700) {
      c = noise.fbm(x, z, 420.0, 3) > 0.56 ? LandCover::sand : LandCover::grass;  // fields
    } else {
      return false;
    }
    return true;
  });

  // Open ground the built-in layout needs: the rally area, the toll plaza, the town square, the
  // market square south of it where the defenders' tank waits, the tutorial's start and the ground west
  // of the plaza.
  for (auto [x, z, r] : std::initializer_list<std::array<double, 3>>{{9050, 12380, 480},
                                                                     {TOLL_PLAZA.x, TOLL_PLAZA.z, 200},
                                                                     {TOWN.x, TOWN.z, 130},
                                                                     {10540, 11600, 130},
                                                                     {9720, 11440, 130},
                                                                     {8100, 12000, 160}}) {
    map.reserve(x, z, r);
  }
  // The town hall comes first in the building list: tall and wide enough to hold a garrison, with
  // open ground beside it.
  const GroundPoint hall{10620.0, 11420.0};
  map.reserve(hall.x, hall.z, 60);
  map.place_building({hall.x, hall.z, 48, 26, 0.0, 24, {196, 188, 170}, {120, 110, 100}, 1});

  std::vector<GroundPoint> expressway;
  for (double x = 0; x <= 20000; x += 500) expressway.push_back({x, EXPRESSWAY_Z(x)});
  map.reserve_corridor(expressway, 30.0);
  map.add_road(4, 26.0, expressway);

  BlockLook town;
  town.height = [&](double x, double z, Rng& r) {
    const double centre = std::exp(-std::pow(std::hypot(x - TOWN.x, z - TOWN.z) / 900.0, 2));
    if (r.randf() < centre * 0.12) return 50.0 + 40.0 * r.randf();
    return 12.0 + 14.0 * centre + 10.0 * r.randf();
  };
  town.lot_min = 34.0;
  town.lot_max = 60.0;
  town.row_depth_max = 22.0;
  town.gap_chance = 0.1;
  town.tower_height = 48.0;
  town.facades = {{206, 200, 186}, {188, 180, 168}, {214, 210, 200}, {176, 160, 140}, {198, 190, 172}};
  town.roofs = {{150, 90, 70}, {120, 122, 126}, {170, 166, 158}, {96, 110, 124}};
  town.style = style_for;
  GridDistrict grid;
  grid.origin = TOWN;
  grid.rot = 0.08;
  grid.a_lines = grid_lines(-1700, 1700, 150.0, rng, 20.0);
  grid.b_lines = grid_lines(-1500, 1500, 110.0, rng, 15.0);
  grid.inside = [](double x, double z) { return std::hypot((x - TOWN.x) / 1.25, z - TOWN.z) < 1300; };
  grid.a_road = [](int i) { return i % 4 == 0 ? LineRoad{3, 18.0} : LineRoad{2, 12.0}; };
  grid.b_road = [](int j) { return j % 5 == 0 ? LineRoad{3, 18.0} : LineRoad{1, 9.0}; };
  lay_grid_district(map, rng, grid, town);

  // An industrial estate by the expressway, east of the town.
  BlockLook works = town;
  works.height = [](double, double, Rng& r) { return 9.0 + 6.0 * r.randf(); };
  works.lot_min = 50.0;
  works.lot_max = 90.0;
  works.row_depth_max = 40.0;
  works.gap_chance = 0.2;
  works.roofs = {{110, 130, 150}, {160, 160, 156}, {130, 90, 70}};
  GridDistrict estate;
  estate.origin = {13200, 12300};
  estate.rot = -0.12;
  estate.a_lines = grid_lines(-900, 900, 220.0, rng);
  estate.b_lines = grid_lines(-500, 500, 160.0, rng);
  estate.inside = [](double, double) { return true; };
  estate.a_road = [](int) { return LineRoad{2, 12.0}; };
  estate.b_road = estate.a_road;
  lay_grid_district(map, rng, estate, works);

  // Provincial roads up the side valleys.
  for (int k = 0; k < 14; ++k) {
    const double x0 = 1000.0 + k * 1400.0;
    std::vector<GroundPoint> road;
    for (int s = 0; s <= 10; ++s) {
      const double z = EXPRESSWAY_Z(x0) + (k % 2 == 0 ? -1.0 : 1.0) * s * 500.0;
      road.push_back({x0 + 300.0 * std::sin(s * 0.9 + k), z});
    }
    map.add_road(3, 10.0, road);
  }

  // Villages along the valley: houses round a lane, and farm lanes, until the map holds its counts.
  BlockLook houses = town;
  houses.height = [](double, double, Rng& r) { return 6.0 + 4.0 * r.randf(); };
  for (int attempt = 0; attempt < 200000 && map.buildings().size() < LEGACY_BUILDINGS; ++attempt) {
    const double vx = rng.randf_range(300.0f, 19700.0f);
    const double vz = VALLEY_Z(vx) + rng.randf_range(-2400.0f, 2400.0f);
    if (std::hypot((vx - TOWN.x) / 1.25, vz - TOWN.z) < 1700 || std::abs(vz - EXPRESSWAY_Z(vx)) < 80)
      continue;
    const double rot = rng.randf_range(-0.6f, 0.6f);
    if (map.roads().size() < LEGACY_ROADS) {
      const double c = std::cos(rot);
      const double s = std::sin(rot);
      map.add_road(rng.randf() < 0.3 ? 0 : 1, 6.0,
                   {{vx - 120 * c, vz - 120 * s}, {vx + 120 * c, vz + 120 * s}});
    }
    for (int h = 0; h < 8 && map.buildings().size() < LEGACY_BUILDINGS; ++h) {
      const double along = rng.randf_range(-110.0f, 110.0f);
      const double side = (rng.randf() < 0.5 ? -1.0 : 1.0) * rng.randf_range(14.0f, 30.0f);
      GenBuilding b;
      b.x = vx + along * std::cos(rot) - side * std::sin(rot);
      b.z = vz + along * std::sin(rot) + side * std::cos(rot);
      b.w = rng.randf_range(12.0f, 22.0f);
      b.d = rng.randf_range(10.0f, 16.0f);
      b.rot = rot;
      b.h = houses.height(b.x, b.z, rng);
      if (map.near_building(b.x, b.z, 12.0)) continue;
      b.facade = pick_color(town.facades, rng);
      b.roof = pick_color({{150, 90, 70}, {110, 110, 112}, {140, 120, 96}}, rng);
      b.style = 3;
      map.add_building(b);
    }
  }
  for (int k = 0; map.roads().size() < LEGACY_ROADS; ++k) {
    const double x = 500.0 + (k * 977) % 19000;
    const double z = VALLEY_Z(x) + ((k * 613) % 4000 - 2000);
    map.add_road(0, 4.0, {{x, z}, {x + 160, z + 90}});
  }

  for (int k = 0; k < 9000; ++k) {
    const double x = rng.randf_range(0.0f, 20000.0f);
    const double z = rng.randf_range(0.0f, 20000.0f);
    if (map.cover_at(x, z) != LandCover::forest || map.near_building(x, z, 4.0)) continue;
    map.add_tree(
        {x, z, rng.randf_range(0.8f, 1.5f), rng.randf_range(0.0f, 6.28f), static_cast<int>(rng.randi() % 4)});
  }

  GroundLook ground;
  ground.urban = {150, 144, 132};
  ground.sand = {138, 146, 96};
  ground.height_scale = EXAGGERATION;
  return ground;
}

}  // namespace quarn
