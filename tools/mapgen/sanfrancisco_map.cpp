#include <cmath>

#include "battle_layout.h"
#include "block_filler.h"
#include "city_shift.h"
#include "grid_district.h"
#include "maps.h"
#include "noise.h"
#include "patchwork.h"
#include "profile.h"

namespace quarn {

namespace {

// The city is drawn with Market Street and Van Ness Avenue meeting at (10000, 10000); north is toward
// smaller z. It lies on the map moved toward the north-east corner, so that aircraft entering there
// reach downtown; Marin falls off the map, the Golden Gate and the whole peninsula stay on it.
constexpr CityShift SHIFT{6550.0, -4100.0};
const GroundPoint FERRY{12640.0, 8130.0};
// Market Street runs from the Ferry Building to Twin Peaks along (-0.807, 0.59).
constexpr double MARKET_DX = -0.807;
constexpr double MARKET_DZ = 0.59;
const double MARKET_ROT = std::atan2(-MARKET_DZ, -MARKET_DX);  // the SoMa grid runs along it

const Profile NORTH_SHORE{{1900, 7500},  {3000, 7150},  {4200, 6300},  {5300, 5950},
                          {6500, 6300},  {8000, 6850},  {9500, 6900},  {10500, 6700},
                          {11500, 6650}, {12200, 7000}, {12600, 7600}, {13000, 8200}};
const Profile BAY_X{{7600, 12600},  {8100, 12720},  {9500, 13050},  {11500, 13300}, {12500, 13900},
                    {13300, 15200}, {14500, 15000}, {15500, 14200}, {17000, 14500}, {20000, 15000}};
const Profile OCEAN_X{{7400, 1950}, {10000, 2100}, {14000, 2000}, {20000, 1700}};
const Profile MARIN_SHORE{{0, 4600},    {2500, 4400}, {4000, 4100},  {5000, 3850}, {6500, 3900},
                          {8000, 3600}, {9000, 2600}, {10000, 1200}, {11000, -100}};

// Signed distance from Market Street: positive on the south-east (SoMa) side.
double market_side(double x, double z) {
  return (x - FERRY.x) * 0.59 + (z - FERRY.z) * 0.807;
}

bool on_island(double x, double z) {
  return std::hypot(x - 11300, z - 5400) < 170 || std::hypot(x - 16500, z - 8350) < 520 ||
         std::hypot((x - 16900) / 520.0, (z - 7100) / 760.0) < 1.0 || std::hypot(x - 10600, z - 2500) < 900;
}

bool on_city(double x, double z) {
  if (x < OCEAN_X(z) || x > BAY_X(z)) return false;
  return x > 13000 || z > NORTH_SHORE(x);
}

bool on_marin(double x, double z) {
  return z < MARIN_SHORE(x) && x < 11000;
}

bool is_water_at(double x, double z) {
  return !(on_city(x, z) || on_marin(x, z) || on_island(x, z));
}

struct Hill {
  double x, z, h, r;
};
const Hill HILLS[] = {{7600, 12000, 230, 900}, {7400, 13800, 220, 700},  {7300, 10900, 200, 600},
                      {11300, 8300, 70, 450},  {10600, 7500, 65, 400},   {12000, 7300, 60, 260},
                      {9000, 8200, 80, 700},   {10900, 13700, 100, 450}, {12100, 11800, 70, 500},
                      {8400, 9100, 45, 500},   {5600, 8600, 35, 900},    {10000, 16500, 90, 1500}};

double height_at(const Noise& noise, double x, double z) {
  if (is_water_at(x, z)) return -10.0 - 8.0 * noise.value(x, z, 900.0);
  if (on_marin(x, z) || (on_island(x, z) && std::hypot(x - 10600, z - 2500) < 900)) {
    const double shore = std::min(MARIN_SHORE(x) - z, 900.0);
    return 4.0 + smoothstep(0, 700, shore) * (160.0 + 200.0 * noise.fbm(x, z, 2200.0, 4));
  }
  double h = 6.0 + 30.0 * noise.fbm(x, z, 1800.0, 3);
  for (const Hill& hill : HILLS)
    h += hill.h * std::exp(-std::pow(std::hypot(x - hill.x, z - hill.z) / hill.r, 2));
  const double coast = std::min({x - OCEAN_X(z), BAY_X(z) - x, x > 13000 ? 1e9 : z - NORTH_SHORE(x)});
  return 2.0 + smoothstep(0, 260, coast) * h;
}

bool in_golden_gate_park(double x, double z) {
  return x > 2150 && x < 7600 && z > 9300 && z < 10100;
}
bool in_panhandle(double x, double z) {
  return x >= 7600 && x < 8500 && z > 9420 && z < 9520;
}
bool in_presidio(double x, double z) {
  return x > 3000 && x < 8000 && z < 7350 && z > NORTH_SHORE(x);
}
bool too_steep(const Noise& noise, double x, double z) {
  return height_at(noise, x, z) > 170.0;
}

double sf_height(const Noise& noise, double x, double z, Rng& rng) {
  const double fidi = std::exp(-std::pow((x - 12150) / 520.0, 2) - std::pow((z - 8550) / 480.0, 2));
  const double civic = std::exp(-std::pow((x - 10400) / 600.0, 2) - std::pow((z - 9500) / 500.0, 2));
  if (rng.randf() < fidi * 0.7) return 90.0 + 180.0 * std::pow(rng.randf(), 1.4) * fidi;
  const double row_houses = 9.0 + 5.0 * noise.value(x, z, 300.0);
  return row_houses * (0.85 + 0.3 * rng.randf()) + 40.0 * fidi * rng.randf() + 25.0 * civic * rng.randf();
}

int style_for(double h, Rng& rng) {
  if (h > 90) return rng.randf() < 0.7 ? 0 : 1;
  if (h > 25) return rng.randf() < 0.5 ? 1 : 2;
  return rng.randf() < 0.7 ? 3 : 2;
}

}  // namespace

GroundLook build_sanfrancisco(MapBuilder& map) {
  const Noise noise(1906);
  Rng rng(1906);
  map.name = "旧金山";
  map.subtitle = "SAN FRANCISCO · CALIFORNIA";
  map.set_heights(SHIFT.in_city([&](double x, double z) { return height_at(noise, x, z); }));
  map.set_water(SHIFT.in_city(is_water_at));
  map.paint_cover(SHIFT.in_city([&](double x, double z, LandCover& c) {
    if (in_golden_gate_park(x, z) || in_panhandle(x, z) || in_presidio(x, z)) {
      c = noise.value(x, z, 110.0) > 0.45 ? LandCover::forest : LandCover::grass;
      return true;
    }
    if (on_marin(x, z) || on_island(x, z) || too_steep(noise, x, z)) {
      c = noise.value(x, z, 400.0) > 0.5 ? LandCover::grass : LandCover::rock;
      return true;
    }
    if (on_city(x, z) && x - OCEAN_X(z) < 140) {
      c = LandCover::sand;  // Ocean Beach
      return true;
    }
    return false;
  }));
  auto add_road = [&](int t, double w, const std::vector<GroundPoint>& pts) {
    map.add_road(t, w, SHIFT.on_map(pts));
  };

  BattleLayout layout;
  layout.landmarks =
      Json::array({landmark(map, "transamerica", SHIFT.on_map(11930, 8020), 40, 40, 260, 0.0),
                   landmark(map, "salesforce", SHIFT.on_map(12420, 8700), 50, 50, 326, 0.0),
                   landmark(map, "coit", SHIFT.on_map(12000, 7300), 30, 30, 74, 0.0),
                   landmark(map, "ferry_building", SHIFT.on_map(12600, 8180), 130, 34, 74, -1.5708)});
  const std::vector<GroundPoint> golden_gate{{5300, 6150}, {5150, 5400}, {5000, 4600}, {4850, 3750}};
  add_road(4, 26.0, golden_gate);
  layout.landmarks.push_back({{"kind", "golden_gate"}});
  Json bridge = Json::array();
  for (auto it = golden_gate.rbegin(); it != golden_gate.rend(); ++it)
    bridge.push_back(meta_point(SHIFT.on_map(*it)));
  layout.special_roads = Json::array({{{"pts", bridge}}});

  const std::vector<GroundPoint> market{{12600, 8160}, {10000, 10000}, {8700, 10950}, {8000, 11500}};
  map.reserve_corridor(SHIFT.on_map(market), 20.0);
  add_road(4, 36.0, market);
  add_road(4, 30.0, {{12700, 7900}, {12750, 9000}, {13050, 9600}, {13250, 11500}});  // the Embarcadero
  // Van Ness runs on as US 101 down the peninsula, past the bottom of the map.
  const std::vector<GroundPoint> van_ness{{10000, 6950},  {10000, 10000}, {10050, 12500},
                                          {10400, 16000}, {10600, 20000}, {10900, 30000}};
  add_road(4, 24.0, van_ness);
  map.reserve_corridor(SHIFT.on_map(van_ness), 14.0);

  BlockLook look;
  look.height = SHIFT.in_city([&](double x, double z, Rng& r) { return sf_height(noise, x, z, r); });
  look.lot_min = 22.0;
  look.lot_max = 40.0;
  look.row_depth_max = 36.0;
  look.gap_chance = 0.1;
  look.tower_height = 90.0;
  look.facades = {{214, 206, 188}, {196, 176, 150}, {220, 214, 200}, {170, 186, 196},
                  {206, 182, 168}, {188, 196, 176}, {230, 224, 210}};
  look.roofs = {{150, 140, 128}, {176, 168, 156}, {126, 118, 110}, {196, 190, 180}, {140, 100, 84}};
  look.style = style_for;

  // The district tests below take city positions.
  auto buildable = [&](double x, double z) {
    const GroundPoint p = SHIFT.on_map(x, z);
    return on_city(x, z) && map.cover_at(p.x, p.z) == LandCover::urban && x - OCEAN_X(z) > 160;
  };
  auto main_road = [](int i) { return i % 5 == 0 ? LineRoad{2, 16.0} : LineRoad{1, 11.0}; };

  // North of Market: the grid laid square to the compass, over the hills.
  GridDistrict north;
  north.origin = SHIFT.on_map(10000, 10000);
  north.rot = 0.0;
  north.a_lines = grid_lines(-1600, 3200, 125.0, rng);
  north.b_lines = grid_lines(-3400, 400, 95.0, rng);
  north.inside = SHIFT.in_city(
      [&](double x, double z) { return buildable(x, z) && market_side(x, z) < -12 && x > 8350; });
  north.a_road = main_road;
  north.b_road = main_road;
  lay_grid_district(map, rng, north, look);

  // South of Market: long blocks parallel to Market Street.
  GridDistrict soma;
  soma.origin = SHIFT.on_map(12600, 8160);
  soma.rot = MARKET_ROT;
  soma.a_lines = grid_lines(-5000, 200, 250.0, rng);
  soma.b_lines = grid_lines(20, 2400, 130.0, rng);
  soma.inside = SHIFT.in_city([&](double x, double z) {
    return buildable(x, z) && market_side(x, z) > 12 && (x > 10900 || z < 10600);
  });
  soma.a_road = [](int i) { return i % 3 == 0 ? LineRoad{3, 20.0} : LineRoad{1, 12.0}; };
  soma.b_road = [](int j) { return j % 2 == 0 ? LineRoad{3, 20.0} : LineRoad{1, 12.0}; };
  BlockLook soma_look = look;
  soma_look.lot_min = 30.0;
  soma_look.lot_max = 56.0;
  lay_grid_district(map, rng, soma, soma_look);

  // The avenues of the Richmond and the Sunset, and the Western Addition.
  BlockLook avenues = look;
  avenues.lot_min = 34.0;
  avenues.lot_max = 60.0;
  avenues.gap_chance = 0.58;
  avenues.row_depth_max = 30.0;
  GridDistrict west;
  west.origin = SHIFT.on_map(10000, 10000);
  west.rot = 0.0;
  west.a_lines = grid_lines(-8200, -1650, 82.0, rng);
  west.b_lines = grid_lines(-3000, 4200, 190.0, rng);
  west.inside = SHIFT.in_city([&](double x, double z) {
    return buildable(x, z) && !too_steep(noise, x, z) && (market_side(x, z) < -12 || z > 10700);
  });
  west.a_road = [](int i) { return i % 10 == 0 ? LineRoad{3, 18.0} : LineRoad{1, 10.0}; };
  west.b_road = main_road;
  lay_grid_district(map, rng, west, avenues);

  // The Mission, Bernal Heights and the south: smaller grids in many directions.
  // Patchwork bounds are map positions.
  Patchwork south;
  // Down to the bottom of the map.
  south.set_box(SHIFT.on_map(2000, 10300), SHIFT.on_map(15500, SHIFT.to_city(0, map.size()).z));
  south.cell = 1000.0;
  south.base_rot = 0.0;
  south.rot_spread = 0.35;
  south.spacing_min = 95.0;
  south.spacing_max = 140.0;
  south.inside = SHIFT.in_city([&](double x, double z) {
    const bool mission = x > 8200 && z > 10600 && market_side(x, z) > 12;
    const bool far_south = z > 13900 && x > 2300;
    return buildable(x, z) && !too_steep(noise, x, z) && (mission || far_south) && !(x < 8350 && z < 13900);
  });
  south.minor = {1, 10.0};
  south.major = {2, 16.0};
  BlockLook south_look = avenues;
  south_look.gap_chance = 0.56;
  lay_patchwork(map, rng, south, south_look);

  // Sausalito on the Marin shore.
  Patchwork sausalito;
  sausalito.set_box(SHIFT.on_map(6800, 2200), SHIFT.on_map(9200, 3800));
  sausalito.cell = 700.0;
  sausalito.base_rot = 0.6;
  sausalito.rot_spread = 0.3;
  sausalito.spacing_min = 90.0;
  sausalito.spacing_max = 130.0;
  sausalito.inside =
      SHIFT.in_city([](double x, double z) { return on_marin(x, z) && MARIN_SHORE(x) - z < 500; });
  lay_patchwork(map, rng, sausalito, south_look);

  // Woods: Golden Gate Park, the Presidio and the hills.
  for (int k = 0; k < 70000; ++k) {
    const double x = rng.randf_range(2100.0f, 9000.0f);
    const double z = rng.randf_range(5800.0f, 14500.0f);
    const bool wooded = in_golden_gate_park(x, z) || in_panhandle(x, z) || in_presidio(x, z) ||
                        (too_steep(noise, x, z) && on_city(x, z));
    if (!wooded || noise.value(x, z, 90.0) < 0.3) continue;
    const GroundPoint p = SHIFT.on_map(x, z);
    map.add_tree({p.x, p.z, rng.randf_range(0.8f, 1.6f), rng.randf_range(0.0f, 6.28f),
                  static_cast<int>(rng.randi() % 4)});
  }
  add_road(3, 14.0, {{2300, 9700}, {4000, 9650}, {5500, 9750}, {7500, 9700}});  // JFK Drive
  add_road(0, 6.0, {{2300, 9450}, {3500, 9500}, {4800, 9400}, {6200, 9480}, {7550, 9420}});
  add_road(0, 6.0, {{2400, 9950}, {3800, 10000}, {5200, 9900}, {6800, 9980}, {7500, 9900}});

  layout.objectives = {
      {"financial_district",
       "金融区",
       SHIFT.on_map(12100, 8500),
       480,
       400,
       340,
       0.0,
       "资本中心",
       {{"income_mul", 1.25}, {"air_cost_mul", 0.9}}},
      {"fishermans_wharf",
       "渔人码头",
       SHIFT.on_map(11250, 6900),
       440,
       380,
       260,
       0.0,
       "港口补给",
       {{"port_repair", 0.012}, {"air_rearm_mul", 0.85}}},
  };
  // The attackers gather on the slopes of Russian Hill and Pacific Heights.
  layout.rally = SHIFT.on_map(10250, 7950);
  layout.blue = SHIFT.on_map(10050, 8150);
  layout.yellow = SHIFT.on_map(10200, 7550);
  layout.tutorial = SHIFT.on_map(11100, 8250);
  layout.menu_view = SHIFT.on_map(11500, 8600);
  layout.style = {{"skirt_y", -1.5}};
  layout.sign_zones = Json::array(
      {sign_zone(SHIFT.on_map(11400, 8920), 230, 50, Json::array({Json::array({1.0, 0.78, 0.48})})),
       sign_zone(SHIFT.on_map(11650, 8300), 180, 40, Json::array({Json::array({0.96, 0.25, 0.18})}))});
  compose_meta(map, layout);

  GroundLook ground;
  ground.urban = {168, 162, 150};
  ground.water_shallow = {56, 92, 104};
  return ground;
}

}  // namespace quarn
