#include <cmath>

#include "battle_layout.h"
#include "block_filler.h"
#include "grid_district.h"
#include "maps.h"
#include "noise.h"
#include "patchwork.h"
#include "profile.h"

namespace quarn {

namespace {

// Manhattan's grid frame: s runs crosstown (east positive) along the streets, u uptown along the
// avenues; the grid is turned 29 degrees from true north. The origin is Fifth Avenue at 42nd Street,
// placed toward the north-west corner of the map so that aircraft entering there reach Midtown; Harlem
// and most of New Jersey fall off the map, the island down to Wall Street and the East River stay on it.
constexpr double GRID_ROT = 29.0 * M_PI / 180.0;
constexpr double STREET = 80.5;  // one numbered street
const GroundPoint ORIGIN{2450.0 + 560.0 * 0.87462, 3500.0 + 560.0 * 0.48481};

GroundPoint at(double s, double u) {
  const double c = std::cos(GRID_ROT);
  const double sn = std::sin(GRID_ROT);
  return {ORIGIN.x + s * c + u * sn, ORIGIN.z + s * sn - u * c};
}

void grid_of(double x, double z, double& s, double& u) {
  const double c = std::cos(GRID_ROT);
  const double sn = std::sin(GRID_ROT);
  const double dx = x - ORIGIN.x;
  const double dz = z - ORIGIN.z;
  s = dx * c + dz * sn;
  u = dx * sn - dz * c;
}

double street_u(double n) {
  return (n - 42.0) * STREET;
}

// Shores in grid coordinates along u.
const Profile WEST_SHORE{{-6600, -700},  {-6300, -1300}, {-5800, -1650}, {-5000, -1800},
                         {-4200, -1900}, {-3400, -2050}, {-2400, -2100}, {0, -2150},
                         {3000, -2100},  {6000, -1950},  {9000, -1750},  {14000, -1500}};
const Profile EAST_SHORE{{-6600, -500}, {-6300, 150},  {-5800, 500},  {-5000, 1000}, {-4200, 1550},
                         {-3400, 1750}, {-2400, 1700}, {-1200, 1350}, {0, 1150},     {1500, 1250},
                         {3000, 1350},  {4500, 1350},  {6000, 1200},  {7500, 950},   {9000, 600},
                         {11000, 200},  {14000, -300}};
const Profile QUEENS_SHORE{{-9500, 3600}, {-8200, 2600}, {-7500, 1500}, {-6600, 1000}, {-5000, 1450},
                           {-4000, 2100}, {-3000, 2300}, {-1500, 2100}, {0, 1850},     {1500, 1950},
                           {3000, 1950},  {4500, 1800},  {5500, 1500},  {6500, 1100},  {8000, 850},
                           {10000, 650},  {14000, 350}};
// The Hudson, widening into the Upper Bay south of the island.
const Profile HUDSON_WIDTH{{-9500, 4200}, {-7500, 2600}, {-6200, 1400}, {-5000, 1300}, {14000, 1300}};
constexpr double SOUTH_TIP = -6600.0;

// The East River bridges from the island's shore at u0 to the far shore at u1: Brooklyn, Manhattan,
// Williamsburg and Queensboro Bridge, which crosses Roosevelt Island. Their decks are dry ground.
struct Bridge {
  double u0, u1;
};
const Bridge BRIDGES[] = {{-5450, -5750}, {-4950, -5150}, {-3850, -3950}, {street_u(59.5), street_u(59.5)}};
constexpr double BRIDGE_HALF_WIDTH = 30.0;

bool on_manhattan(double s, double u) {
  return u > SOUTH_TIP && s > WEST_SHORE(u) && s < EAST_SHORE(u);
}

// A bridge's deck from 80 m inland on the island to 80 m inland on the far shore, in grid coordinates.
std::pair<GroundPoint, GroundPoint> bridge_ends(const Bridge& b) {
  return {{EAST_SHORE(b.u0) - 80, b.u0}, {QUEENS_SHORE(b.u1) + 80, b.u1}};
}

bool on_bridge(double s, double u) {
  for (const Bridge& b : BRIDGES) {
    const auto [from, to] = bridge_ends(b);
    const double ds = to.x - from.x;
    const double du = to.z - from.z;
    const double t = std::clamp(((s - from.x) * ds + (u - from.z) * du) / (ds * ds + du * du), 0.0, 1.0);
    if (std::hypot(s - from.x - ds * t, u - from.z - du * t) < BRIDGE_HALF_WIDTH) return true;
  }
  return false;
}

bool on_roosevelt_island(double s, double u) {
  return u > 1300 && u < 4300 && s > EAST_SHORE(u) + 240 && s < EAST_SHORE(u) + 370;
}

bool on_governors_island(double s, double u) {
  return std::hypot(s - 500, u + 7400) < 520;
}

bool in_central_park(double s, double u) {
  return u > street_u(59.6) && u < street_u(110) && s > -840 && s < 0;
}

bool in_reservoir(double s, double u) {
  return u > street_u(86.3) && u < street_u(95.5) && s > -700 && s < -140 &&
         std::hypot((s + 420) / 280, (u - street_u(91)) / 380) < 1.0;
}

bool is_water_at(double x, double z) {
  double s, u;
  grid_of(x, z, s, u);
  if (on_manhattan(s, u)) return in_reservoir(s, u);
  if (on_roosevelt_island(s, u) || on_governors_island(s, u) || on_bridge(s, u)) return false;
  const double west = WEST_SHORE(std::max(u, SOUTH_TIP));
  if (s < west - HUDSON_WIDTH(u)) return false;  // New Jersey
  if (s > QUEENS_SHORE(u)) return false;         // Brooklyn and Queens
  return true;
}

double height_at(const Noise& noise, double x, double z) {
  double s, u;
  grid_of(x, z, s, u);
  if (is_water_at(x, z)) return -9.0 - 6.0 * noise.value(x, z, 700.0);
  const double rolling = noise.fbm(x, z, 1800.0, 4);
  if (on_manhattan(s, u)) {
    // Low downtown, rising to the ridges of Washington Heights; rock outcrops in Central Park.
    const double north = smoothstep(3000, 11000, u) * 45.0 * smoothstep(0, -1500, s);
    const double park = in_central_park(s, u) ? 6.0 * noise.fbm(x, z, 160.0, 3) : 0.0;
    const double shore = std::min(s - WEST_SHORE(u), EAST_SHORE(u) - s);
    return 2.0 + smoothstep(0, 300, shore) * (4.0 + 14.0 * rolling + north) + park;
  }
  const double west = WEST_SHORE(std::max(u, SOUTH_TIP)) - HUDSON_WIDTH(u);
  if (s < west) {
    // The Palisades rise as a cliff north of Hoboken.
    const double inland = west - s;
    const double cliff = smoothstep(-1500, 500, u) * 55.0 * smoothstep(150, 420, inland);
    return 2.0 + smoothstep(0, 200, inland) * (3.0 + 8.0 * rolling) + cliff;
  }
  const double inland = s - QUEENS_SHORE(u);
  return 2.0 + smoothstep(0, 300, inland) * (4.0 + 20.0 * rolling);
}

// Tower heights: the Midtown and Financial District peaks, mid-rise elsewhere on the island, low-rise
// across the rivers with waterfront towers in Long Island City and Jersey City.
double tower_height(const Noise& noise, double x, double z, Rng& rng) {
  double s, u;
  grid_of(x, z, s, u);
  const double r = rng.randf();
  if (on_manhattan(s, u)) {
    const double midtown =
        std::exp(-std::pow((u - street_u(47)) / 1500.0, 2) - std::pow((s + 250) / 1100.0, 2));
    const double fidi = std::exp(-std::pow((u + 5700) / 700.0, 2) - std::pow((s + 700) / 700.0, 2));
    const double peak = std::max(midtown, fidi);
    const double uptown = 1.0 - smoothstep(5000, 9000, u) * 0.5;
    const double base = (16.0 + 34.0 * noise.value(x, z, 400.0)) * uptown;
    if (r < peak * 0.55) return 90.0 + 230.0 * std::pow(rng.randf(), 1.6) * peak + 40.0 * peak;
    return base + peak * 70.0 * rng.randf();
  }
  const double waterfront = std::max(std::exp(-std::pow((u - 900) / 900.0, 2)) * (s > 0 ? 1.0 : 0.0),
                                     std::exp(-std::pow((u + 4800) / 1000.0, 2)) * (s < 0 ? 1.0 : 0.0));
  double s_shore = s > 0 ? s - QUEENS_SHORE(u) : WEST_SHORE(std::max(u, SOUTH_TIP)) - HUDSON_WIDTH(u) - s;
  const double near = std::exp(-s_shore / 500.0);
  if (r < waterfront * near * 0.5) return 70.0 + 110.0 * rng.randf();
  return 8.0 + 12.0 * noise.value(x, z, 300.0) + 6.0 * rng.randf();
}

int style_for(double h, Rng& rng) {
  if (h > 120) return rng.randf() < 0.75 ? 0 : 1;
  if (h > 45) return rng.randf() < 0.5 ? 1 : 2;
  return rng.randf() < 0.6 ? 3 : 2;
}

LineRoad avenue_road(double s) {
  // Park Avenue, Fifth, Sixth and Seventh are the main avenues.
  if (std::abs(s) < 1 || std::abs(s - 260) < 1 || std::abs(s + 280) < 1 || std::abs(s + 560) < 1)
    return {4, 24.0};
  return {3, 20.0};
}

}  // namespace

GroundLook build_manhattan(MapBuilder& map) {
  const Noise noise(1811);
  Rng rng(1811);
  map.name = "曼哈顿中城";
  map.subtitle = "NEW YORK · MANHATTAN MIDTOWN";
  map.set_heights([&](double x, double z) { return height_at(noise, x, z); });
  map.set_water(is_water_at);
  map.paint_cover([&](double x, double z, LandCover& c) {
    double s, u;
    grid_of(x, z, s, u);
    const bool park = (on_manhattan(s, u) && in_central_park(s, u)) ||
                      (u > street_u(40) && u < street_u(42) && s > -280 && s < -40) ||         // Bryant Park
                      (u > -2400 && u < -2254 && s > 0 && s < 130) ||                          // Union Square
                      (on_manhattan(s, u) && u > street_u(155) && s < WEST_SHORE(u) + 250) ||  // Riverside
                      on_governors_island(s, u) ||
                      (!on_manhattan(s, u) &&
                       noise.fbm(x + 5000, z, 1400.0, 2) > 0.7);  // parks and cemeteries across the rivers
    if (park) c = noise.value(x, z, 90.0) > 0.55 ? LandCover::forest : LandCover::grass;
    return park;
  });

  BattleLayout layout;
  layout.landmarks = Json::array();
  auto add_landmark = [&](const char* kind, double s, double u, double w, double d, double h) {
    layout.landmarks.push_back(landmark(map, kind, at(s, u), w, d, h, -GRID_ROT));
  };
  add_landmark("empire_state", 65, street_u(33.5), 60, 60, 380);
  add_landmark("chrysler", 470, street_u(42.5), 50, 50, 319);
  add_landmark("one_vanderbilt", 195, street_u(42.5), 70, 70, 427);
  add_landmark("bofa", -330, street_u(42.5), 70, 70, 366);
  add_landmark("30rock", -140, street_u(49.5), 100, 40, 260);
  add_landmark("432park", 320, street_u(56.5), 30, 30, 426);
  const GroundPoint times_square = at(-560, street_u(45.5));
  map.reserve(times_square.x, times_square.z, 40);

  // Broadway: the old road cutting across the grid.
  std::vector<GroundPoint> broadway;
  for (auto [s, u] : std::initializer_list<std::pair<double, double>>{{-1180, -6330},
                                                                      {-820, -5000},
                                                                      {-420, -4000},
                                                                      {-120, -3380},
                                                                      {60, -2500},
                                                                      {100, -2254},
                                                                      {10, street_u(23)},
                                                                      {-280, street_u(34)},
                                                                      {-560, street_u(45.5)},
                                                                      {-840, street_u(59)},
                                                                      {-1100, street_u(72)},
                                                                      {-1250, street_u(110)},
                                                                      {-1330, street_u(150)},
                                                                      {-1380, street_u(190)}}) {
    broadway.push_back(at(s, u));
  }
  map.reserve_corridor(broadway, 16.0);
  std::vector<std::vector<GroundPoint>> bridges;
  for (const Bridge& b : BRIDGES) {
    const auto [from, to] = bridge_ends(b);
    bridges.push_back({at(from.x, from.z), at(to.x, to.z)});
    map.reserve_corridor(bridges.back(), BRIDGE_HALF_WIDTH);
  }

  BlockLook look;
  look.height = [&](double x, double z, Rng& r) { return tower_height(noise, x, z, r); };
  look.lot_min = 34.0;
  look.lot_max = 64.0;
  look.row_depth_max = 48.0;
  look.gap_chance = 0.05;
  look.tower_height = 85.0;
  look.facades = {{168, 150, 128}, {142, 96, 78},   {190, 184, 172}, {120, 128, 138},
                  {96, 110, 128},  {176, 160, 140}, {132, 84, 66}};
  look.roofs = {{96, 94, 92}, {118, 116, 110}, {74, 76, 80}, {136, 130, 122}, {88, 84, 80}};
  look.style = style_for;

  // The island's grid from Houston Street north; the Village and downtown below are irregular.
  GridDistrict grid;
  grid.origin = ORIGIN;
  grid.rot = GRID_ROT;
  grid.a_lines = {-1940, -1680, -1400, -1120, -840, -560, -280, 0, 130, 260, 390, 580, 770, 960, 1190};
  for (double n = 1; n <= 215; n += 1) grid.b_lines.push_back(-street_u(216 - n));
  grid.inside = [](double x, double z) {
    double s, u;
    grid_of(x, z, s, u);
    if (!on_manhattan(s, u) || in_central_park(s, u)) return false;
    if (u < street_u(1) || (u < street_u(14) && s < -280)) return false;
    return s > WEST_SHORE(u) + 40 && s < EAST_SHORE(u) - 40;
  };
  grid.a_road = [&](int i) { return avenue_road(grid.a_lines[static_cast<std::size_t>(i)]); };
  grid.b_road = [](int j) {
    const int n = 216 - (j + 1);
    for (int major : {14, 23, 34, 42, 57, 72, 79, 86, 96, 110, 116, 125, 135, 145, 155, 165, 181})
      if (n == major) return LineRoad{2, 16.0};
    return LineRoad{1, 11.0};
  };
  lay_grid_district(map, rng, grid, look);

  // Transverse roads and paths through Central Park.
  for (double n : {65.5, 79.0, 85.5, 97.0})
    map.add_road(2, 10.0, {at(-840, street_u(n)), at(0, street_u(n))});
  map.add_road(0, 6.0,
               {at(-780, street_u(60)), at(-600, street_u(72)), at(-700, street_u(86)),
                at(-760, street_u(100)), at(-420, street_u(109))});
  map.add_road(0, 6.0,
               {at(-60, street_u(60)), at(-200, street_u(74)), at(-90, street_u(90)), at(-60, street_u(105)),
                at(-400, street_u(109))});
  map.add_road(0, 5.0, {at(-420, street_u(60)), at(-380, street_u(67)), at(-300, street_u(78))});
  map.add_road(4, 26.0, broadway);
  for (const std::vector<GroundPoint>& bridge : bridges) map.add_road(4, 24.0, bridge);

  // Downtown and the Village: small grids turned every which way.
  Patchwork downtown;
  const GroundPoint d0 = at(-2400, -6800);
  const GroundPoint d1 = at(2000, -2000);
  downtown.x0 = std::min(d0.x, d1.x) - 1500;
  downtown.z0 = std::min(d0.z, d1.z) - 1500;
  downtown.x1 = std::max(d0.x, d1.x) + 1500;
  downtown.z1 = std::max(d0.z, d1.z) + 1500;
  downtown.cell = 520.0;
  downtown.base_rot = GRID_ROT;
  downtown.rot_spread = 0.45;
  downtown.spacing_min = 55.0;
  downtown.spacing_max = 95.0;
  downtown.inside = [](double x, double z) {
    double s, u;
    grid_of(x, z, s, u);
    if (!on_manhattan(s, u)) return false;
    const bool south = u < street_u(1) - 12 || (u < street_u(14) - 12 && s < -292);
    return south && s > WEST_SHORE(u) + 50 && s < EAST_SHORE(u) - 50;
  };
  lay_patchwork(map, rng, downtown, look);

  // New Jersey, Brooklyn and Queens: their own grids.
  BlockLook outer = look;
  outer.lot_min = 45.0;
  outer.lot_max = 90.0;
  outer.row_depth_max = 80.0;
  outer.gap_chance = 0.55;
  outer.facades = {{150, 110, 90}, {172, 160, 142}, {130, 120, 112}, {160, 140, 118}};
  BlockLook far = outer;
  far.gap_chance = 0.86;
  // Distance inland from the rivers, negative on the water side.
  auto inland = [](double s, double u, bool east) {
    return east ? s - QUEENS_SHORE(u) : WEST_SHORE(std::max(u, SOUTH_TIP)) - HUDSON_WIDTH(u) - s;
  };
  auto outer_grid = [&](double rot, GroundPoint origin, double sa, double sb, bool east) {
    GridDistrict g;
    g.origin = origin;
    g.rot = rot;
    // Far enough to reach every map corner from an origin on the map.
    const double reach = map.size() * std::sqrt(2.0);
    g.a_lines = grid_lines(-reach, reach, sa, rng);
    g.b_lines = grid_lines(-reach, reach, sb, rng);
    g.a_road = [](int i) { return i % 6 == 0 ? LineRoad{3, 18.0} : LineRoad{1, 10.0}; };
    g.b_road = [](int j) { return j % 8 == 0 ? LineRoad{2, 14.0} : LineRoad{1, 9.0}; };
    for (const bool near : {true, false}) {
      g.inside = [&, east, near](double x, double z) {
        double s, u;
        grid_of(x, z, s, u);
        if (is_water_at(x, z) || map.cover_at(x, z) != LandCover::urban) return false;
        const double d = inland(s, u, east);
        return near ? d > 60 && d < 3500 : d >= 3500;
      };
      lay_grid_district(map, rng, g, near ? outer : far);
    }
  };
  outer_grid(GRID_ROT - 0.12, at(-3600, 0), 230.0, 95.0, false);
  outer_grid(GRID_ROT + 0.35, at(2400, 1000), 240.0, 110.0, true);

  // Highways along both shores.
  std::vector<GroundPoint> west_side, fdr;
  for (double u = -6200; u <= 13000; u += 400) west_side.push_back(at(WEST_SHORE(u) + 28, u));
  for (double u = -6000; u <= 9000; u += 400) fdr.push_back(at(EAST_SHORE(u) - 26, u));
  map.add_road(4, 22.0, west_side);
  map.add_road(4, 20.0, fdr);

  // Trees: Central Park woods and street trees on the residential blocks.
  for (int k = 0; k < 26000; ++k) {
    const double s = rng.randf_range(-840.0f, 0.0f);
    const double u = rng.randf_range(static_cast<float>(street_u(59.6)), static_cast<float>(street_u(110)));
    if (in_reservoir(s, u) || noise.value(s, u, 120.0) < 0.3) continue;
    const GroundPoint p = at(s, u);
    map.add_tree({p.x, p.z, rng.randf_range(0.7f, 1.4f), rng.randf_range(0.0f, 6.28f),
                  static_cast<int>(rng.randi() % 4)});
  }
  for (const Road& road : std::vector<Road>(map.roads())) {
    if (road.t != 1) continue;
    const GroundPoint a = road.pts.front();
    const GroundPoint b = road.pts.back();
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    for (double f = 0; f < len; f += 45.0) {
      if (rng.randf() < 0.5) continue;
      const double side = rng.randf() < 0.5 ? -1.0 : 1.0;
      const double nx = -(b.z - a.z) / len;
      const double nz = (b.x - a.x) / len;
      const GroundPoint p{a.x + (b.x - a.x) * f / len + nx * side * (road.w / 2 + 2),
                          a.z + (b.z - a.z) * f / len + nz * side * (road.w / 2 + 2)};
      if (!map.near_building(p.x, p.z, 0.5))
        map.add_tree({p.x, p.z, rng.randf_range(0.5f, 0.9f), rng.randf_range(0.0f, 6.28f),
                      static_cast<int>(rng.randi() % 4)});
    }
  }

  // The battle: Times Square and the south of Central Park.
  layout.objectives = {
      {"times_square",
       "时报广场",
       at(-560, street_u(45)),
       520,
       420,
       320,
       29.0,
       "宣传广播",
       {{"income_mul", 1.2}, {"reinforce_gap_mul", 0.9}}},
      {"central_park",
       "中央公园",
       at(-420, street_u(64.5)),
       520,
       440,
       360,
       29.0,
       "园地瞭望",
       {{"vision_mul", 1.15}, {"support_cost_mul", 0.9}}},
  };
  // The attackers gather in Hell's Kitchen by the Hudson.
  layout.rally = at(-1450, street_u(55));
  layout.blue = at(-1400, street_u(52));
  layout.yellow = at(-1300, street_u(59));
  layout.tutorial = at(-900, street_u(49));
  layout.menu_view = at(-200, street_u(40));
  layout.style = {{"skirt_y", -1.5}};
  layout.sign_zones = Json::array(
      {sign_zone(times_square, 260, 70,
                 Json::array({Json::array({1.0, 0.96, 0.9}), Json::array({0.32, 0.52, 0.96})})),
       sign_zone(at(-280, street_u(34)), 180, 24, Json::array({Json::array({1.0, 0.82, 0.56})}))});
  layout.special_roads = Json::array();
  compose_meta(map, layout);

  GroundLook ground;
  ground.urban = {150, 146, 140};
  return ground;
}

}  // namespace quarn
