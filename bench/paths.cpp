// Grid build, path queries and the jump search against plain A*, on each packaged city map when the maps
// have been generated, else on a 20 km map of 6000 buildings made here.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/files.h"
#include "core/rng.h"
#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double status_mb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0.0;
}

// Lets the next VmHWM reading start from the current resident size.
void reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// 6000 buildings on a 120 m lattice in the middle of a 20 km map, some turned, a few low; a river with
// bridges and an island crosses the city.
MapData generated_city() {
  MapData map;
  map.map_id = "generated";
  map.meta.present = true;  // a city map: its grids take the city settings
  map.size_m = 20000.0;
  Rng rng(20000);
  for (int b = 0; b < 6000; ++b) {
    const int col = b % 80;
    const int row = b / 80;
    const double w = 50.0 + 50.0 * rng.randf();
    const double d = 50.0 + 50.0 * rng.randf();
    const double rot = rng.randf() < 0.2 ? 3.14159 * rng.randf() : 0.05 * (rng.randf() - 0.5);
    const double h = rng.randf() < 0.05 ? 2.5 : 4.0 + 76.0 * rng.randf();
    for (const double v : {5200.0 + 120.0 * col, 5500.0 + 120.0 * row, w, d, rot, h}) {
      map.builds.push_back(static_cast<float>(v));
    }
  }
  for (int t = 0; t < 20000; ++t) {
    for (const double v : {20000.0 * rng.randf(), 20000.0 * rng.randf(), 0.5 + rng.randf(), 0.0, 0.0}) {
      map.trees.push_back(static_cast<float>(v));
    }
  }
  map.tree_n = 20000;
  map.water_res = 1000;  // 20 m water cells
  map.water_data.assign(1000 * 1000, 0);
  for (int j = 0; j < 1000; ++j) {
    const bool bridge = j % 75 < 2;
    for (int i = 640; i < 652 && !bridge; ++i) {
      const bool island = i >= 643 && i < 649 && j >= 500 && j < 506;
      if (!island) map.water_data[static_cast<std::size_t>(j * 1000 + i)] = 255;
    }
  }
  return map;
}

struct Square {
  double x0 = 0.0, z0 = 0.0, x1 = 0.0, z1 = 0.0;
};

struct City {
  MapData map;
  std::string source;
  Square streets;  // the square holding the streets the whole-map queries use
  Square battle;  // where a battle's units move: its objectives and spawn points, 500 m around
};

Square battle_square(const MapMeta& meta) {
  Square square{1e18, 1e18, -1e18, -1e18};
  const auto take = [&](double x, double z) {
    square = {std::min(square.x0, x), std::min(square.z0, z), std::max(square.x1, x), std::max(square.z1, z)};
  };
  for (const auto& objective : meta.objectives.value_or(std::vector<MapObjective>{})) {
    if (objective.x && objective.z) take(*objective.x, *objective.z);
  }
  for (const auto* points : {&meta.blue_spawns, &meta.yellow_spawns, &meta.red_spawns}) {
    for (const GroundPoint& p : *points) take(p.x, p.z);
  }
  if (meta.rally) take(meta.rally->x, meta.rally->z);
  return {square.x0 - 500.0, square.z0 - 500.0, square.x1 + 500.0, square.z1 + 500.0};
}

constexpr const char* CITY_MAPS[] = {"manhattan", "tokyo", "sanfrancisco"};
constexpr const char* GENERATED = "generated";

// The maps to measure: the packaged city maps, or the generated one when there are none.
std::vector<std::string> bench_maps() {
  std::vector<std::string> ids;
  for (const char* id : CITY_MAPS) {
    if (std::filesystem::exists(data_path(std::string("maps/") + id + "/map.json"))) ids.push_back(id);
  }
  if (ids.empty()) ids.push_back(GENERATED);
  return ids;
}

const City& city(const std::string& id) {
  static std::map<std::string, City> loaded;
  if (const auto it = loaded.find(id); it != loaded.end()) return it->second;
  City& c = loaded[id];
  if (id != GENERATED && c.map.load_all(id).ok && c.map.map_id == id) {
    c.source = id;
    c.streets = {0.1 * c.map.size_m, 0.1 * c.map.size_m, 0.9 * c.map.size_m, 0.9 * c.map.size_m};
    c.battle = battle_square(c.map.meta);
  } else {
    c.map = generated_city();
    c.source = GENERATED;
    c.streets = {5000.0, 5000.0, 15000.0, 15000.0};
    c.battle = {8000.0, 8000.0, 12000.0, 12000.0};
  }
  std::fprintf(stderr, "map: %s, %d buildings, %d trees, %.0f m\n", c.source.c_str(), c.map.building_count(),
               c.map.tree_n, c.map.size_m);
  return c;
}

CoverGrid& grid(const std::string& id) {
  static std::map<std::string, CoverGrid> built;
  if (const auto it = built.find(id); it != built.end()) return it->second;
  CoverGrid& g = built[id];
  g.build_for_map(city(id).map);
  return g;
}

// Bytes held by the grid's containers and its path finder, for a figure that freed map-loading memory
// cannot hide.
double grid_mb(const CoverGrid& g) {
  double bytes = 0.0;
  const auto add = [&](const auto& v) { bytes += static_cast<double>(v.capacity() * sizeof(v[0])); };
  add(g.blocked);
  add(g.blocked_ref);
  add(g.path_blocked);
  add(g.comp_label);
  add(g.comp_main);
  add(g.main_root);
  add(g.trees);
  add(g.b_items);
  bytes += static_cast<double>(g.b_los_cells.memory_bytes());
  for (const auto& [key, items] : g.cells) bytes += sizeof(key) + 32.0 + static_cast<double>(items.capacity() * sizeof(items[0]));
  bytes += static_cast<double>(g.astar.memory_bytes());
  return bytes / (1024.0 * 1024.0);
}

struct Query {
  GroundPoint start, goal;
};

GroundPoint random_point(const Square& square, Rng& rng) {
  return {square.x0 + (square.x1 - square.x0) * rng.randf(), square.z0 + (square.z1 - square.z0) * rng.randf()};
}

std::vector<Query> random_queries(const Square& square, int count) {
  Rng rng(1234);
  std::vector<Query> queries;
  for (int k = 0; k < count; ++k) {
    const GroundPoint start = random_point(square, rng);
    queries.push_back({start, random_point(square, rng)});
  }
  return queries;
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
  return values[std::min(at, values.size() - 1)];
}

void BM_GridBuild(benchmark::State& state, const std::string& id) {
  const MapData& map = city(id).map;
  reset_peak();
  const double before = status_mb("VmRSS");
  {
    CoverGrid measured;
    measured.build_for_map(map);
    state.counters["grid_MB"] = grid_mb(measured);
    state.counters["resident_MB"] = status_mb("VmRSS") - before;
    state.counters["peak_MB"] = status_mb("VmHWM") - before;
    const Square& streets = city(id).streets;
    measured.find_path(streets.x0, streets.z0, streets.x1, streets.z1);
    state.counters["with_search_MB"] = status_mb("VmRSS") - before;
  }
  for (auto _ : state) {
    CoverGrid g;
    g.build_for_map(map);
    benchmark::DoNotOptimize(g.main_id);
  }
}
// 1000 random pairs over the whole map (BM_FindPath) or within the battle's square (BM_FindPathInBattle).
void find_paths(benchmark::State& state, CoverGrid& g, const Square& square) {
  const auto queries = random_queries(square, 1000);
  std::vector<double> times;
  int found = 0;
  for (auto _ : state) {
    times.clear();
    found = 0;
    for (const Query& q : queries) {
      const auto start = Clock::now();
      const auto path = g.find_path(q.start.x, q.start.z, q.goal.x, q.goal.z);
      times.push_back(ms_since(start));
      found += path.empty() ? 0 : 1;
    }
  }
  state.counters["p50_ms"] = percentile(times, 0.50);
  state.counters["p99_ms"] = percentile(times, 0.99);
  state.counters["max_ms"] = percentile(times, 1.0);
  state.counters["found"] = found;
  state.counters["grid_MB_after"] = grid_mb(g);  // with the search buffers grown by the queries
}

void BM_FindPath(benchmark::State& state, const std::string& id) {
  find_paths(state, grid(id), city(id).streets);
}

void BM_FindPathInBattle(benchmark::State& state, const std::string& id) {
  const Square& battle = city(id).battle;
  find_paths(state, grid(id), battle);
  state.counters["square_km"] = std::max(battle.x1 - battle.x0, battle.z1 - battle.z0) / 1000.0;
}

// A random point of the main region within the query square.
GroundPoint main_region_point(const CoverGrid& g, const Square& streets, Rng& rng) {
  for (;;) {
    const GroundPoint p = random_point(streets, rng);
    if (g.in_main_component(p.x, p.z) && g.segment_clear(p.x, p.z, p.x, p.z)) return p;
  }
}

// Thirty units standing together in the street network, ordered to formation slots about 2 km away.
void BM_GroupOrder(benchmark::State& state, const std::string& id) {
  CoverGrid& g = grid(id);
  const Square& streets = city(id).streets;
  Rng rng(30);
  GroundPoint centre = main_region_point(g, streets, rng);
  GroundPoint target = main_region_point(g, streets, rng);
  while (std::hypot(target.x - centre.x, target.z - centre.z) < 1500 ||
         std::hypot(target.x - centre.x, target.z - centre.z) > 2500) {
    target = main_region_point(g, streets, rng);
  }
  std::vector<Query> order;
  for (int unit = 0; unit < 30; ++unit) {
    const GroundPoint start = g.snap_to_main(centre.x + 60 * (rng.randf() - 0.5), centre.z + 60 * (rng.randf() - 0.5));
    order.push_back({start, {target.x + 12.0 * (unit % 6 - 2.5), target.z + 12.0 * (unit / 6 - 2)}});
  }
  for (auto _ : state) {
    for (const Query& q : order) benchmark::DoNotOptimize(g.find_path(q.start.x, q.start.z, q.goal.x, q.goal.z));
  }
  state.counters["distance_m"] = std::hypot(target.x - centre.x, target.z - centre.z);
}
// A free cell outside the main region (a courtyard or an island), if the map has one.
int first_enclosed_cell(const CoverGrid& g) {
  for (std::size_t k = 0; k < g.comp_label.size(); ++k) {
    if (g.comp_label[k] >= 0 && g.comp_label[k] != g.main_id) return static_cast<int>(k);
  }
  return -1;
}

// A goal in a region the start cannot reach: the regions answer before any search (the goal moves to
// its main root); the bare finder, asked directly, has to search the whole street network to fail.
void BM_UnreachableGoal(benchmark::State& state, const std::string& id) {
  CoverGrid& g = grid(id);
  const int enclosed = first_enclosed_cell(g);
  if (enclosed < 0) {
    state.SkipWithError("no enclosed region on this map");
    return;
  }
  const GridCell goal{enclosed % g.GPN, enclosed / g.GPN};
  const GroundPoint goal_point{(goal.i + 0.5) * g.GP, (goal.j + 0.5) * g.GP};
  const GroundPoint start = g.snap_to_main(city(id).streets.x0 + 500, city(id).streets.z0 + 500);
  const GridCell start_cell{static_cast<int>(start.x / g.GP), static_cast<int>(start.z / g.GP)};
  double with_regions = 0.0;
  double search_only = 0.0;
  for (auto _ : state) {
    auto t = Clock::now();
    benchmark::DoNotOptimize(g.find_path(start.x, start.z, goal_point.x, goal_point.z));
    with_regions = ms_since(t);
    t = Clock::now();
    const bool none = g.astar.find(start_cell, goal).empty();
    search_only = ms_since(t);
    benchmark::DoNotOptimize(none);
  }
  state.counters["find_path_ms"] = with_regions;
  state.counters["bare_search_ms"] = search_only;
}
// The same cell queries through the jump search (with the landmarks) and through plain A* (fewer of
// them: plain A* is slow).
void BM_JumpVersusPlain(benchmark::State& state, const std::string& id) {
  CoverGrid& g = grid(id);
  const auto queries = random_queries(city(id).streets, 200);
  std::vector<std::pair<GridCell, GridCell>> cells;
  for (const Query& q : queries) {
    const GroundPoint s = g.snap_to_main(q.start.x, q.start.z);
    const GroundPoint e = g.snap_to_main(q.goal.x, q.goal.z);
    cells.push_back({{static_cast<int>(s.x / g.GP), static_cast<int>(s.z / g.GP)},
                     {static_cast<int>(e.x / g.GP), static_cast<int>(e.z / g.GP)}});
  }
  double jump_ms = 0.0;
  double plain_ms = 0.0;
  int longer = 0;
  for (auto _ : state) {
    std::vector<double> lengths;
    auto t = Clock::now();
    for (const auto& [s, e] : cells) lengths.push_back(PathGrid::path_length(g.astar.find(s, e)));
    jump_ms = ms_since(t);
    t = Clock::now();
    longer = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const double plain = PathGrid::path_length(g.astar.find_plain(cells[k].first, cells[k].second));
      longer += lengths[k] > plain + 1e-2 ? 1 : 0;
    }
    plain_ms = ms_since(t);
  }
  state.counters["jump_total_ms"] = jump_ms;
  state.counters["plain_total_ms"] = plain_ms;
  state.counters["speedup"] = plain_ms / jump_ms;
  state.counters["jump_longer"] = longer;
}
}  // namespace
}  // namespace quarn

int main(int argc, char** argv) {
  using namespace quarn;
  benchmark::Initialize(&argc, argv);
  const auto ms = benchmark::kMillisecond;
  for (const std::string& id : bench_maps()) {
    benchmark::RegisterBenchmark(("BM_GridBuild/" + id).c_str(), BM_GridBuild, id)->Unit(ms)->Iterations(3);
    benchmark::RegisterBenchmark(("BM_FindPath/" + id).c_str(), BM_FindPath, id)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark(("BM_FindPathInBattle/" + id).c_str(), BM_FindPathInBattle, id)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark(("BM_GroupOrder/" + id).c_str(), BM_GroupOrder, id)->Unit(ms)->Iterations(20);
    benchmark::RegisterBenchmark(("BM_UnreachableGoal/" + id).c_str(), BM_UnreachableGoal, id)->Unit(ms)->Iterations(3);
    benchmark::RegisterBenchmark(("BM_JumpVersusPlain/" + id).c_str(), BM_JumpVersusPlain, id)->Unit(ms)->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
