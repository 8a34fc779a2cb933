// Building damage on the generated Manhattan map: 1,000 seeded blasts at building corners, time per
// damage_at (mean, p99, max) and damage-texture uploads per blast, on an intact city and again on the
// same city worn down by the first rounds.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "arms/building_damage.h"
#include "arms/building_damage_world.h"
#include "bench_user_dir.h"
#include "core/rng.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace {

using namespace quarn;

// Stands in for both world interfaces at once, so damage can run without any rendering. Apart from
// baked_ok, which answers true, upload_building_damage is the one override with an effect: it adds
// to the counter. Handing over the texture through set_building_damage_texture is not counted.
class CountingWorld : public WorldService, public BuildingDamageWorld {
 public:
  int uploads = 0;
  void build_objectives(const std::vector<Objective>&) override {}
  void set_objective_owner(std::string_view, int, int) override {}
  void attach_model(ModelNode&) override {}
  bool baked_ok() const override { return true; }
  void set_building_damage_texture(const std::vector<std::uint8_t>&, int, int) override {}
  void upload_building_damage(const std::vector<std::uint8_t>&) override { ++uploads; }
  void set_ruin_material(const std::string&, const std::vector<std::string>&) override {}
  void add_ruin(const std::string&, const CpuMesh&) override {}
  void clear_ruins() override {}
};

struct City {
  MapData map;
  CoverGrid grid;
  Result loaded;
  City() {
    loaded = map.load_all("manhattan");
    // A failed load leaves the grid unbuilt, so callers must test loaded before using it.
    if (!loaded) return;
    grid.use_city_settings();
    grid.build(map.builds, map.size_m);
  }
};

City& city() {
  // Built on the first call and then shared by both benchmark runs, which keeps the map load out
  // of the timed loop.
  static City c;
  return c;
}

void BM_Blasts(benchmark::State& state) {
  if (!bench_user_dir_ready(state)) return;
  if (!city().loaded || city().map.is_legacy) {
    state.SkipWithError("generated Manhattan map not found");
    return;
  }
  const int rounds = static_cast<int>(state.range(0));  // earlier rounds wear the city down
  for (auto _ : state) {
    CountingWorld world;
    Game game;
    game.map_data = &city().map;
    game.cover = &city().grid;
    game.world_node = &world;
    BuildingDamage damage;
    damage.setup(game);
    // The fixed seed makes runs comparable: the three-round run begins with the same 1,000 blasts
    // as the one-round run, then draws on for new ones.
    Rng rng(20261231);
    const int buildings = city().map.building_count();
    std::vector<double> us;
    int uploads = 0;
    for (int round = 0; round < rounds; ++round) {
      us.clear();
      // Holds the running total at the start of the round until the subtraction below turns it
      // into this round's count. With the times cleared too, only the last round is reported.
      uploads = world.uploads;
      for (int i = 0; i < 1000; ++i) {
        // Each building takes six floats. The blast falls inside the rectangle centred on b[0],
        // b[1]: with b[0] = 100, b[2] = 40 and a draw of 0.75, x is 110.
        const float* b = city().map.builds.data() + static_cast<std::size_t>(rng.randi() % static_cast<std::uint32_t>(buildings)) * 6;
        const double x = b[0] + b[2] * (rng.randf() - 0.5);
        const double z = b[1] + b[3] * (rng.randf() - 0.5);
        const double power = 60.0 + 180.0 * rng.randf();
        const auto start = std::chrono::steady_clock::now();
        damage.damage_at(x, z, power);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      }
      uploads = world.uploads - uploads;
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    state.counters["mean_us"] = sum / static_cast<double>(us.size());
    // With 1,000 sorted times this is index 990, leaving nine slower ones above it.
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["uploads_per_blast"] = uploads / 1000.0;
  }
}
BENCHMARK(BM_Blasts)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
