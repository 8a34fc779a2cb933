// Loading a city map: each packaged one when the maps have been generated, and one of 20 km with 6000
// buildings, a 512² height grid and a 1024² water grid made here.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/base64.h"
#include "core/files.h"
#include "core/half_float.h"
#include "core/json_util.h"
#include "core/rng.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// Sizes used both to build the data and to fill the map's own fields. The height grid takes 512 ×
// 512 × 2 = 524288 bytes and the water grid 1024 × 1024 = 1048576, before base64 adds a third.
constexpr int HEIGHT_RES = 512;
constexpr int WATER_RES = 1024;
constexpr int BUILDINGS = 6000;
constexpr int TREES = 20000;
constexpr int ROADS = 1500;
constexpr double SIZE_M = 20000.0;

// Copies the floats' memory as it lies, so the text holds four bytes per value in the byte order
// of the machine that runs the benchmark.
std::string floats_base64(const std::vector<float>& values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return base64_encode(bytes);
}

// Writes the map, its roads and a roster into a fresh data folder.
fs::path make_data_folder() {
  // The process id keeps two runs at the same time out of each other's folder. Clearing it first
  // drops files left by an earlier process that had the same id.
  const fs::path root = fs::temp_directory_path() / fmt::format("quarn_bench_map_load_{}", getpid());
  fs::remove_all(root);
  // A fixed seed gives the same map on each run. All the loops below draw from this one generator,
  // so a draw added or moved shifts every later value.
  Rng rng(7);

  std::vector<std::uint8_t> heights;
  heights.reserve(std::size_t{HEIGHT_RES} * HEIGHT_RES * 2);
  for (int j = 0; j < HEIGHT_RES; ++j) {
    for (int i = 0; i < HEIGHT_RES; ++i) {
      // Heights stay between 15 and 65. At i = 0 and j = 0 the sine is 0, so h is 40, whose
      // half-float bits are 0x5100, stored as 0x00 then 0x51.
      const float h = 40.0f + 25.0f * std::sin(static_cast<float>(i) * 0.02f) * std::cos(static_cast<float>(j) * 0.026f);
      const std::uint16_t bits = float_to_half(h);
      heights.push_back(static_cast<std::uint8_t>(bits & 0xff));
      heights.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
  }
  std::vector<float> builds;
  std::vector<std::uint8_t> colors, roofs, styles;
  for (int b = 0; b < BUILDINGS; ++b) {
    // Six floats per building, 144000 bytes in all. A braced list is evaluated left to right, so
    // the order of the draws is fixed.
    for (float v : {rng.randf_range(0, 20000), rng.randf_range(0, 20000), rng.randf_range(10, 60),
                    rng.randf_range(10, 60), rng.randf_range(0, 3.14f), rng.randf_range(4, 120)}) {
      builds.push_back(v);
    }
    // Three bytes per building in each list, with the draws for the two lists taken in turn. Both
    // end at 18000 bytes.
    for (int k = 0; k < 3; ++k) {
      colors.push_back(static_cast<std::uint8_t>(rng.randi() % 256));
      roofs.push_back(static_cast<std::uint8_t>(rng.randi() % 256));
    }
    styles.push_back(static_cast<std::uint8_t>(rng.randi() % 5));
  }
  std::vector<float> trees;
  // Five floats per tree, all from the same range: 100000 values, or 400000 bytes before base64.
  for (int t = 0; t < TREES * 5; ++t) trees.push_back(rng.randf_range(0, 20000));
  std::vector<std::uint8_t> water(std::size_t{WATER_RES} * WATER_RES);
  // k / WATER_RES is the row, so the first 80 rows are 255 and the rest 0: 81920 of 1048576 cells.
  for (std::size_t k = 0; k < water.size(); ++k) water[k] = (k / WATER_RES) < 80 ? 255 : 0;

  Json meta = {{"hbase", 30}, {"hve", 1.2}, {"rally", {2000, 2000}}};
  for (int o = 0; o < 5; ++o) {
    // The key does not exist on the first pass. Indexing creates it as null, and push_back turns
    // null into an array.
    meta["objectives"].push_back({{"id", fmt::format("o{}", o)}, {"x", 4000 * o}, {"z", 9000}, {"r", 700}});
  }
  const Json map = {{"hs", HEIGHT_RES},
                    {"hgrid", base64_encode(heights)},
                    {"builds", floats_base64(builds)},
                    {"colors", base64_encode(colors)},
                    {"roofs", base64_encode(roofs)},
                    {"styles", base64_encode(styles)},
                    {"trees", floats_base64(trees)},
                    {"size_m", SIZE_M},
                    {"water_grid", base64_encode(water)},
                    {"water_res", WATER_RES},
                    {"meta", meta}};
  Json roads = Json::array();
  for (int r = 0; r < ROADS; ++r) {
    Json pts = Json::array();
    // Road points written to 0.1 m, as map files do.
    for (int p = 0; p < 12; ++p) {
      pts.push_back({std::round(rng.randf_range(0, 200000)) / 10, std::round(rng.randf_range(0, 200000)) / 10});
    }
    // The two cycles differ in length, so all 20 pairs of t and w occur. For r = 6, t is 1 and w
    // is 8 + 2 * 4 = 16.
    roads.push_back({{"t", r % 5}, {"w", 8 + r % 4 * 4}, {"pts", pts}});
  }
  Json roster = Json::array();
  for (int u = 0; u < 40; ++u) {
    roster.push_back({{"id", fmt::format("us_type{}", u)},
                      {"hp", 100 + u},
                      {"wpn", {{"kind", "cannon"}, {"range", 2000}, {"rof", 0.3}}}});
  }
  // Nothing here creates the folders under root, so this relies on write_file_atomic to make them.
  // The folder name "bench" has to match the id that BM_LoadCityMap loads.
  write_file_atomic(root / "maps/bench/map.json", map.dump());
  write_file_atomic(root / "maps/bench/roads.json", roads.dump());
  write_file_atomic(root / "data/roster.json", roster.dump());
  return root;
}

// The files are made before the timed loop and removed after it. Each iteration loads into a new
// MapData, so its construction and destruction are timed with the load.
void BM_LoadCityMap(benchmark::State& state) {
  const fs::path root = make_data_folder();
  for (auto _ : state) {
    MapData map;
    const Result result = map.load_all_from(root, "bench");
    // The building count is compared as well as the result, so a load that reports success with
    // other data is not timed as this map.
    if (!result.ok || map.is_legacy || map.building_count() != BUILDINGS) {
      state.SkipWithError("the generated map did not load");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(map.H.data());
  }
  // Has to come before remove_all, which deletes the file being measured.
  state.counters["file_MB"] =
      static_cast<double>(fs::file_size(root / "maps/bench/map.json")) / (1024.0 * 1024.0);
  fs::remove_all(root);
}
BENCHMARK(BM_LoadCityMap)->Unit(benchmark::kMillisecond);

void BM_LoadPackagedMap(benchmark::State& state, const std::string& id) {
  for (auto _ : state) {
    MapData map;
    // The id is compared too, so a load that succeeds but leaves another map in place counts as an
    // error.
    if (!map.load_all(id).ok || map.map_id != id) {
      state.SkipWithError("the packaged map did not load");
      break;
    }
    benchmark::DoNotOptimize(map.H.data());
    // Set inside the loop because the map lives for one iteration only. Each pass overwrites the
    // same values.
    state.counters["buildings"] = map.building_count();
    state.counters["roads"] = static_cast<double>(map.roads.size());
  }
  double bytes = 0;
  for (const char* file : {"map.json", "roads.json"}) {
    bytes += static_cast<double>(fs::file_size(data_path("maps/" + id + "/" + file)));
  }
  state.counters["files_MB"] = bytes / (1024.0 * 1024.0);
}

}  // namespace
}  // namespace quarn

// Written out instead of BENCHMARK_MAIN because the packaged maps are registered at run time,
// after a look at which files exist. Registration has to come before RunSpecifiedBenchmarks.
// BM_LoadCityMap is already registered by its macro.
int main(int argc, char** argv) {
  using namespace quarn;
  benchmark::Initialize(&argc, argv);
  for (const char* id : {"manhattan", "tokyo", "sanfrancisco"}) {
    if (!fs::exists(data_path(std::string("maps/") + id + "/map.json"))) continue;
    benchmark::RegisterBenchmark((std::string("BM_LoadPackagedMap/") + id).c_str(), BM_LoadPackagedMap, std::string(id))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
