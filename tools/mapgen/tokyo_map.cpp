#include <cmath>

#include "battle_layout.h"
#include "block_filler.h"
#include "maps.h"
#include "noise.h"
#include "patchwork.h"
#include "profile.h"

namespace quarn {

namespace {

// Shinjuku Station stands at the map centre; north is toward smaller z.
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

const std::vector<GroundPoint> YAMANOTE{{12600, 0},     {12500, 4800},  {10300, 5500},
                                        {10100, 7700},  {10000, 10000}, {10400, 11500},
                                        {10800, 13400}, {11800, 16000}, {13500, 20000}};
const std::vector<GroundPoint> CHUO{{0, 9300},      {4000, 9500},   {10000, 10000},
                                    {13000, 10600}, {16000, 10000}, {20000, 10600}};
const std::vector<GroundPoint> ODAKYU{{10000, 10000}, {7000, 12500}, {2000, 15000}, {0, 15800}};
const std::vector<GroundPoint> KEIO{{10000, 10050}, {6000, 11000}, {0, 11500}};
const std::vector<GroundPoint> SEIBU{{10200, 9400}, {7800, 7600}, {3000, 6200}, {0, 5400}};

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
  map.set_heights([&](double x, double z) { return height_at(noise, x, z); });
  map.set_water(is_water_at);
  map.paint_cover([&](double x, double z, LandCover& c) {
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
  });
  for (const auto* line : {&YAMANOTE, &CHUO, &ODAKYU, &KEIO, &SEIBU}) map.reserve_corridor(*line, 24.0);

  BattleLayout layout;
  layout.landmarks = Json::array({landmark(map, "tmg", 9080, 10260, 70, 50, 243, 0.0),
                                  landmark(map, "cocoon", 9620, 9890, 50, 50, 204, 0.3),
                                  landmark(map, "docomo", 10430, 10760, 45, 45, 240, 0.0)});
  map.reserve(STATION.x + 120, STATION.z, 150);  // the station concourse and its plazas

  // Arterial roads: the radial highways and the ring roads, laid before the blocks and kept clear.
  const std::vector<std::vector<GroundPoint>> arterials = {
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
    map.reserve_corridor(arterials[k], 20.0);
    map.add_road(k < 5 ? 4 : 3, k < 5 ? 26.0 : 20.0, arterials[k]);
  }
  for (const auto* line : {&YAMANOTE, &CHUO}) {
    // Walkways along the tracks.
    std::vector<GroundPoint> path;
    for (const GroundPoint& p : *line) path.push_back({p.x + 30, p.z + 30});
    map.add_road(0, 4.0, path);
  }

  BlockLook look;
  look.height = [&](double x, double z, Rng& r) { return tokyo_height(noise, x, z, r); };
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

  // The dense centre thins out over a ragged edge.
  auto central = [&](double x, double z) {
    return std::hypot(x - STATION.x, z - STATION.z) < 3300.0 + 1800.0 * noise.value(x, z, 1200.0);
  };
  auto open_land = [&](double x, double z) {
    return !is_water_at(x, z) && map.cover_at(x, z) == LandCover::urban && !in_meiji(x, z);
  };
  Patchwork inner;
  inner.x0 = 6000;
  inner.z0 = 6000;
  inner.x1 = 14000;
  inner.z1 = 14000;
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
  wards.x1 = 20000;
  wards.z1 = 20000;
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
    map.add_tree(
        {x, z, rng.randf_range(0.8f, 1.5f), rng.randf_range(0.0f, 6.28f), static_cast<int>(rng.randi() % 4)});
  }

  layout.objectives = {
      {"shinjuku_station",
       "新宿站",
       {10380, 9960},
       480,
       380,
       330,
       0.0,
       "交通枢纽",
       {{"deploy_cost_mul", 0.85}, {"reinforce_gap_mul", 0.85}}},
      {"nishi_shinjuku",
       "西新宿",
       {9300, 10050},
       520,
       420,
       380,
       0.0,
       "高层通讯",
       {{"vision_mul", 1.12}, {"ew_radius_mul", 1.2}}},
  };
  // The attackers gather in Hatsudai, south-west of the tower cluster.
  layout.rally = {8500, 10900};
  layout.blue = {8400, 10750};
  layout.yellow = {8750, 11150};
  layout.tutorial = {9800, 10350};
  layout.menu_view = {9600, 10000};
  layout.style = {{"skirt_y", -8.0}};
  layout.sign_zones = Json::array(
      {{{"x", 10330},
        {"z", 9480},
        {"r", 260},
        {"count", 80},
        {"colors", colours({{1.0, 0.3, 0.52}, {0.25, 0.68, 1.0}})}},
       {{"x", 10420}, {"z", 9960}, {"r", 200}, {"count", 50}, {"colors", colours({{1.0, 0.8, 0.3}})}},
       {{"x", 10800}, {"z", 13400}, {"r", 220}, {"count", 60}, {"colors", colours({{0.7, 0.9, 1.0}})}}});
  compose_meta(map, layout);

  GroundLook ground;
  ground.urban = {112, 112, 110};
  ground.grass = {88, 114, 70};
  return ground;
}

}  // namespace quarn
