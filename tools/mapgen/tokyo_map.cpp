#include <cmath>

#include "battle_layout.h"
#include "block_filler.h"
#include "city_shift.h"
#include "maps.h"
#include "noise.h"
#include "patchwork.h"
#include "profile.h"

namespace quarn {

namespace {

// The city is drawn on a 20 km square with Shinjuku Station at its centre; north is toward smaller z.
// It lies on the map moved toward the south-west corner, so that aircraft entering there reach the
// station; the western suburbs fall off the map, the Imperial Palace and the bay stay on it.
constexpr double DRAWN = 20000.0;
constexpr CityShift SHIFT{-7000.0, 7600.0};
const GroundPoint STATION{10000.0, 10000.0};
// The bay shore: east of it is Tokyo Bay.
const Profile BAY_SHORE_X{{0, 30000},     {9000, 30000},  {11000, 20000},
                          {13000, 17800}, {16500, 16800}, {20000, 16400}};
constexpr double SUMIDA_X = 19300.0;

double dist_to_polyline(const std::vector<GroundPoint>& pts, double x, double z) {
  double best = 1e18;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const double sx = pts[k + 1].x - pts[k].x;
    const double sz = pts[k + 1].z - pts[k].z;
    const double t = std::clamp(((x - pts[k].x) * sx + (z - pts[k].z) * sz) / (sx * sx + sz * sz), 0.0, 1.0);
    best = std::min(best, std::hypot(x - pts[k].x - sx * t, z - pts[k].z - sz * t));
  }
  return best;
}

bool is_water_at(double x, double z);

// A line that left the drawn square on land carries on past its edge, across the part of the map the
// square does not cover, up to the shore.
std::vector<GroundPoint> run_on(std::vector<GroundPoint> line) {
  auto on_edge = [](GroundPoint p) { return p.x == 0 || p.z == 0 || p.x == DRAWN || p.z == DRAWN; };
  auto past = [](GroundPoint end, GroundPoint before) {
    const double len = std::hypot(end.x - before.x, end.z - before.z);
    const double dx = (end.x - before.x) / len;
    const double dz = (end.z - before.z) / len;
    constexpr double STEP = 50.0;
    double run = 0.0;
    while (run < DRAWN && !is_water_at(end.x + dx * (run + STEP), end.z + dz * (run + STEP))) run += STEP;
    return GroundPoint{end.x + dx * run, end.z + dz * run};
  };
  const GroundPoint first = line.front();
  const GroundPoint last = line.back();
  if (on_edge(last) && !is_water_at(last.x, last.z)) line.push_back(past(last, line[line.size() - 2]));
  if (on_edge(first) && !is_water_at(first.x, first.z)) line.insert(line.begin(), past(first, line[1]));
  return line;
}

const std::vector<GroundPoint> YAMANOTE = run_on({{12600, 0},
                                                  {12500, 4800},
                                                  {10300, 5500},
                                                  {10100, 7700},
                                                  {10000, 10000},
                                                  {10400, 11500},
                                                  {10800, 13400},
                                                  {11800, 16000},
                                                  {13500, 20000}});
const std::vector<GroundPoint> CHUO =
    run_on({{0, 9300}, {4000, 9500}, {10000, 10000}, {13000, 10600}, {16000, 10000}, {20000, 10600}});
const std::vector<GroundPoint> ODAKYU = run_on({{10000, 10000}, {7000, 12500}, {2000, 15000}, {0, 15800}});
const std::vector<GroundPoint> KEIO = run_on({{10000, 10050}, {6000, 11000}, {0, 11500}});
const std::vector<GroundPoint> SEIBU = run_on({{10200, 9400}, {7800, 7600}, {3000, 6200}, {0, 5400}});

bool in_bay(double x, double z) {
  return x > BAY_SHORE_X(z);
}
bool in_sumida(double x, double z) {
  return std::abs(x - SUMIDA_X - 0.04 * (z - 10000)) < 110 && x < BAY_SHORE_X(z);
}
bool in_palace(double x, double z) {
  return std::hypot((x - 16100) / 900.0, (z - 10800) / 1050.0) < 1.0;
}
bool in_palace_moat(double x, double z) {
  const double r = std::hypot((x - 16100) / 900.0, (z - 10800) / 1050.0);
  return r > 1.0 && r < 1.07;
}
bool in_gyoen(double x, double z) {
  return x > 10700 && x < 11800 && z > 10250 && z < 10900;
}
bool in_meiji(double x, double z) {
  return std::hypot((x - 9900) / 600.0, (z - 11850) / 750.0) < 1.0;
}

bool is_water_at(double x, double z) {
  return in_bay(x, z) || in_sumida(x, z) || in_palace_moat(x, z);
}

double distance_to_rail(double x, double z) {
  return std::min({dist_to_polyline(YAMANOTE, x, z), dist_to_polyline(CHUO, x, z),
                   dist_to_polyline(ODAKYU, x, z), dist_to_polyline(KEIO, x, z),
                   dist_to_polyline(SEIBU, x, z)});
}

double height_at(const Noise& noise, double x, double z) {
  if (is_water_at(x, z)) return -6.0 - 5.0 * noise.value(x, z, 600.0);
  // The Musashino upland, cut by river valleys, falling to the low town in the east.
  const double upland = 28.0 + 14.0 * noise.fbm(x, z, 2600.0, 3);
  const double valleys = 12.0 * std::pow(std::abs(noise.value(x, z, 1300.0) * 2.0 - 1.0), 0.6);
  const double east = smoothstep(13500, 17500, x + 0.3 * (z - 10000));
  const double shore = smoothstep(0, 300, BAY_SHORE_X(z) - x);
  return (upland - valleys) * (1.0 - east) * shore + 3.0 * east + 1.0;
}

double tokyo_height(const Noise& noise, double x, double z, Rng& rng) {
  // The Nishi-Shinjuku tower cluster, then tall blocks round the station and the inner wards.
  const double cluster = std::exp(-std::pow((x - 9250) / 420.0, 2) - std::pow((z - 10050) / 520.0, 2));
  const double station = std::exp(-std::hypot(x - STATION.x, z - STATION.z) / 900.0);
  const double marunouchi = std::exp(-std::pow((x - 17000) / 500.0, 2) - std::pow((z - 10400) / 900.0, 2));
  const double peak = std::max({cluster, marunouchi * 0.8, station * 0.5});
  if (rng.randf() < peak * 0.7) return 100.0 + 150.0 * std::pow(rng.randf(), 1.3) * peak;
  const double base = 9.0 + 14.0 * noise.value(x, z, 500.0) + 30.0 * station;
  return base * (0.7 + 0.6 * rng.randf());
}

int style_for(double h, Rng& rng) {
  if (h > 90) return 0;
  if (h > 30) return rng.randf() < 0.6 ? 2 : 0;
  return rng.randf() < 0.5 ? 3 : (rng.randf() < 0.5 ? 2 : 4);
}

Json colours(std::initializer_list<std::array<double, 3>> list) {
  Json out = Json::array();
  for (const auto& c : list) out.push_back(Json::array({c[0], c[1], c[2]}));
  return out;
}

}  // namespace

GroundLook build_tokyo(MapBuilder& map) {
  const Noise noise(2036);
  Rng rng(2036);
  map.name = "东京新宿";
  map.subtitle = "TOKYO · SHINJUKU";
  map.set_heights(SHIFT.in_city([&](double x, double z) { return height_at(noise, x, z); }));
  map.set_water(SHIFT.in_city(is_water_at));
  map.paint_cover(SHIFT.in_city([&](double x, double z, LandCover& c) {
    if (in_gyoen(x, z) || in_palace(x, z)) {
      c = noise.value(x, z, 80.0) > 0.5 ? LandCover::forest : LandCover::grass;
      return true;
    }
    if (in_meiji(x, z)) {
      c = LandCover::forest;
      return true;
    }
    if (distance_to_rail(x, z) < 22.0) {
      c = LandCover::rail;
      return true;
    }
    return false;
  }));
  for (const auto* line : {&YAMANOTE, &CHUO, &ODAKYU, &KEIO, &SEIBU})
    map.reserve_corridor(SHIFT.on_map(*line), 24.0);

  BattleLayout layout;
  layout.landmarks = Json::array({landmark(map, "tmg", SHIFT.on_map(9080, 10260), 70, 50, 243, 0.0),
                                  landmark(map, "cocoon", SHIFT.on_map(9620, 9890), 50, 50, 204, 0.3),
                                  landmark(map, "docomo", SHIFT.on_map(10430, 10760), 45, 45, 240, 0.0)});
  const GroundPoint concourse = SHIFT.on_map(STATION.x + 120, STATION.z);
  map.reserve(concourse.x, concourse.z, 150);  // the station concourse and its plazas

  // Arterial roads: the radial highways and the ring roads, laid before the blocks and kept clear.
  std::vector<std::vector<GroundPoint>> arterials = {
      {{0, 9900},
       {5000, 9800},
       {9000, 9950},
       {10000, 10150},
       {13000, 10900},
       {16000, 11100},
       {20000, 11500}},                                                             // Koshu Kaido
      {{0, 8200}, {4500, 8600}, {8600, 9500}, {9700, 9650}},                        // Ome Kaido
      {{10250, 9750}, {12000, 9700}, {14500, 9900}, {16000, 9400}, {20000, 9000}},  // Yasukuni-dori
      {{8400, 0},
       {8300, 5000},
       {8600, 8000},
       {8700, 10000},
       {8900, 12500},
       {9600, 15000},
       {9400, 20000}},  // Yamate-dori
      {{11600, 0},
       {11200, 5000},
       {10900, 8200},
       {10700, 10000},
       {11000, 12500},
       {11500, 15500},
       {12600, 20000}},  // Meiji-dori
      {{0, 3500}, {6000, 3800}, {12000, 3300}, {20000, 3900}},
      {{0, 16500}, {6000, 16000}, {12000, 16800}, {16000, 17000}},
      {{3500, 0}, {3800, 8000}, {3200, 14000}, {3600, 20000}},
      {{14300, 0}, {14600, 6000}, {14000, 12000}, {14800, 16500}}};
  // The radial highways and the inner rings are main roads; the outer ring roads one class lower.
  for (std::size_t k = 0; k < arterials.size(); ++k) {
    arterials[k] = SHIFT.on_map(run_on(arterials[k]));
    map.reserve_corridor(arterials[k], 20.0);
    map.add_road(k < 5 ? 4 : 3, k < 5 ? 26.0 : 20.0, arterials[k]);
  }
  for (const auto* line : {&YAMANOTE, &CHUO}) {
    // Walkways along the tracks.
    std::vector<GroundPoint> path;
    for (const GroundPoint& p : *line) path.push_back(SHIFT.on_map(p.x + 30, p.z + 30));
    map.add_road(0, 4.0, path);
  }

  BlockLook look;
  look.height = SHIFT.in_city([&](double x, double z, Rng& r) { return tokyo_height(noise, x, z, r); });
  look.lot_min = 26.0;
  look.lot_max = 46.0;
  look.row_depth_max = 40.0;
  look.gap_chance = 0.12;
  look.tower_height = 95.0;
  look.facades = {{206, 204, 198}, {180, 178, 172}, {150, 152, 156},
                  {196, 186, 170}, {120, 124, 130}, {216, 214, 208}};
  look.roofs = {{196, 196, 192}, {168, 170, 172}, {214, 212, 206},
                {120, 132, 140}, {150, 146, 140}, {96, 120, 112}};
  look.style = style_for;

  // The dense centre thins out over a ragged edge. Both take map positions.
  const auto central = SHIFT.in_city([&](double x, double z) {
    return std::hypot(x - STATION.x, z - STATION.z) < 3300.0 + 1800.0 * noise.value(x, z, 1200.0);
  });
  const auto wild = SHIFT.in_city([](double x, double z) { return is_water_at(x, z) || in_meiji(x, z); });
  auto open_land = [&](double x, double z) { return !wild(x, z) && map.cover_at(x, z) == LandCover::urban; };
  Patchwork inner;
  inner.set_box(SHIFT.on_map(6000, 6000), SHIFT.on_map(14000, 14000));
  inner.cell = 650.0;
  inner.base_rot = 0.05;
  inner.rot_spread = 0.5;
  inner.spacing_min = 55.0;
  inner.spacing_max = 85.0;
  inner.minor = {1, 7.0};
  inner.major = {2, 11.0};
  inner.inside = [&](double x, double z) { return open_land(x, z) && central(x, z); };
  lay_patchwork(map, rng, inner, look);

  BlockLook outer = look;
  outer.gap_chance = 0.7;
  outer.lot_min = 40.0;
  outer.lot_max = 70.0;
  Patchwork wards = inner;
  wards.x0 = 0;
  wards.z0 = 0;
  wards.x1 = map.size();
  wards.z1 = map.size();
  wards.cell = 1100.0;
  wards.spacing_min = 180.0;
  wards.spacing_max = 250.0;
  wards.inside = [&](double x, double z) { return open_land(x, z) && !central(x, z); };
  lay_patchwork(map, rng, wards, outer);

  // Trees: the park woods and the shrine forest.
  for (int k = 0; k < 52000; ++k) {
    const double x = rng.randf_range(8800.0f, 17200.0f);
    const double z = rng.randf_range(9600.0f, 12700.0f);
    if (!(in_gyoen(x, z) || in_meiji(x, z) || in_palace(x, z))) continue;
    if (noise.value(x, z, 70.0) < 0.25) continue;
    const GroundPoint p = SHIFT.on_map(x, z);
    map.add_tree({p.x, p.z, rng.randf_range(0.8f, 1.5f), rng.randf_range(0.0f, 6.28f),
                  static_cast<int>(rng.randi() % 4)});
  }

  layout.objectives = {
      {"shinjuku_station",
       "新宿站",
       SHIFT.on_map(10380, 9960),
       480,
       380,
       330,
       0.0,
       "交通枢纽",
       {{"deploy_cost_mul", 0.85}, {"reinforce_gap_mul", 0.85}}},
      {"nishi_shinjuku",
       "西新宿",
       SHIFT.on_map(9300, 10050),
       520,
       420,
       380,
       0.0,
       "高层通讯",
       {{"vision_mul", 1.12}, {"ew_radius_mul", 1.2}}},
  };
  // The attackers gather in Hatsudai, south-west of the tower cluster.
  layout.rally = SHIFT.on_map(8500, 10900);
  layout.blue = SHIFT.on_map(8400, 10750);
  layout.yellow = SHIFT.on_map(8750, 11150);
  layout.tutorial = SHIFT.on_map(9800, 10350);
  layout.menu_view = SHIFT.on_map(9600, 10000);
  layout.style = {{"skirt_y", -8.0}};
  layout.sign_zones = Json::array(
      {sign_zone(SHIFT.on_map(10330, 9480), 260, 80, colours({{1.0, 0.3, 0.52}, {0.25, 0.68, 1.0}})),
       sign_zone(SHIFT.on_map(10420, 9960), 200, 50, colours({{1.0, 0.8, 0.3}})),
       sign_zone(SHIFT.on_map(10800, 13400), 220, 60, colours({{0.7, 0.9, 1.0}}))});
  compose_meta(map, layout);

  GroundLook ground;
  ground.urban = {112, 112, 110};
  ground.grass = {88, 114, 70};
  return ground;
}

}  // namespace quarn
