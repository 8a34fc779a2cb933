// The world of each city map: style composition, each of the twelve build stages and the objective markers,
// the twelve in a row, the live style update and the renderer's gather of the whole world without GL;
// then one llvmpipe frame at 320 x 180 from
// the map's battle-start camera, and pictures per city and time of day for a person to look at, beside this
// program: world_<city>_<time>.png from the battle-start camera and world_<city>_<time>_low.png from low over
// the same spot toward the horizon.
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "gather_frames.h"
#include "platform/os.h"
#include "platform/gl_context.h"
#include "platform/render/camera3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/renderer.h"
#include "shell/root.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"

namespace quarn {
namespace {

constexpr std::string_view CITIES[] = {"manhattan", "tokyo", "sanfrancisco"};
constexpr std::string_view TIMES[] = {"golden", "night", "terminal"};

// A city with its grids and the objectives a battle sets up on it.
struct City {
  MapData map;
  CoverGrid grid;
  std::vector<Objective> objectives;
  bool loaded = false;
};

City& city(std::string_view id) {
  static std::map<std::string, std::unique_ptr<City>, std::less<>> cities;
  auto& slot = cities[std::string(id)];
  if (!slot) {
    slot = std::make_unique<City>();
    slot->loaded = slot->map.load_all(id).ok && slot->map.map_id == id;
    if (slot->loaded) {
      slot->grid.build_for_map(slot->map);
      Game game;
      game.map_data = &slot->map;
      game.cover = &slot->grid;
      (void)game.setup_match(0, "us");
      slot->objectives = game.objectives;
    }
  }
  return *slot;
}

// A world of the city that has composed its style and built nothing yet.
std::unique_ptr<World> deferred_world(City& c) {
  auto world = std::make_unique<World>();
  world->map_data = &c.map;
  world->defer_build = true;
  world->ready();
  return world;
}

void mark_objectives(World& world, const City& c) {
  world.build_objectives(c.objectives);
  for (const Objective& objective : c.objectives) world.set_objective_owner(objective.id, objective.owner, 0);
}

std::unique_ptr<World> built_world(City& c) {
  auto world = deferred_world(c);
  for (const std::string_view step : ShellWorld::STEPS) world->build_step(step);
  mark_objectives(*world, c);
  return world;
}

bool skip_unloaded(benchmark::State& state, const City& c) {
  if (!c.loaded) state.SkipWithError("the city map is not packaged");
  return !c.loaded;
}

void BM_Compose(benchmark::State& state, std::string_view id) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  const Json settings = read_settings();
  for (auto _ : state) {
    WorldStyle style = compose_world_style(id, c.map.meta.style, settings);
    benchmark::DoNotOptimize(style);
  }
}

// Times `act` on a fresh world from `make` per iteration; making and dropping the world are not timed.
template <class Make, class Act>
void time_on_fresh_worlds(benchmark::State& state, Make make, Act act) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<World> world = make();
    state.ResumeTiming();
    act(*world);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

// One stage on a fresh deferred world per iteration.
void BM_Stage(benchmark::State& state, std::string_view id, std::string_view stage) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  time_on_fresh_worlds(
      state, [&] { return deferred_world(c); },
      [&](World& world) {
        if (stage == "markers") {
          mark_objectives(world, c);
        } else {
          world.build_step(stage);
        }
      });
}

// All twelve stages in their order on a fresh deferred world: what the loading screen waits for.
void BM_AllStages(benchmark::State& state, std::string_view id) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  time_on_fresh_worlds(
      state, [&] { return deferred_world(c); },
      [](World& world) {
        for (const std::string_view step : ShellWorld::STEPS) world.build_step(step);
      });
}

// What the renderer walks per frame on a whole built world, without GL.
void BM_Gather(benchmark::State& state, std::string_view id) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  std::unique_ptr<World> world = built_world(c);
  gather_every_iteration(state, *world);
}

// apply_time_preset on a whole world, going round the three times of day.
void BM_LiveUpdate(benchmark::State& state, std::string_view id) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  std::unique_ptr<World> world = built_world(c);
  std::size_t next = 0;
  for (auto _ : state) world->apply_time_preset(TIMES[next++ % std::size(TIMES)]);
}

// The battle camera as the root places it at the start of a battle.
void place_battle_camera(City& c, Camera3D& camera, bool low) {
  static const ShellParts parts;
  static ScreenSettings screen;
  Root root(parts, screen, StartOptions{});
  root.map_data = std::make_unique<MapData>(c.map);
  root.camera = root.add_child(std::make_unique<Camera3D>("Camera"));
  root.camera->fov = 45.0f;
  root.camera->near = 1.0f;
  root.camera->far = 40000.0f;
  root._apply_map_camera_key(c.map.meta.cam_start, 0.34 * c.map.size_m);
  if (low) {
    root.cam_pitch = 0.12;
    root._update_camera();
  }
  camera.set_transform(root.camera->global_transform());
  camera.fov = root.camera->fov;
  camera.near = root.camera->near;
  camera.far = root.camera->far;
}

struct Shot {
  std::unique_ptr<World> world;
  Camera3D* camera = nullptr;
};

Shot battle_shot(City& c, std::string_view time, bool low = false) {
  Shot shot{built_world(c)};
  shot.world->apply_time_preset(time);
  auto camera = std::make_unique<Camera3D>("ShotCamera");
  place_battle_camera(c, *camera, low);
  shot.camera = shot.world->add_child(std::move(camera));
  return shot;
}

// The process's resident memory in MiB, from /proc/self/statm, once the allocator has handed back
// what is free (the load's passing buffers).
double resident_mib() {
  malloc_trim(0);
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0.0;
  unsigned long pages = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0.0;
}

GlContext* gl_context() {
  static std::unique_ptr<GlContext> context = [] {
    std::string error;
    return GlContext::create_offscreen(320, 180, &error);
  }();
  return context.get();
}

// The first change to a time of day whose panorama the world has not shown yet: one decode.
void BM_LiveUpdateNewPanorama(benchmark::State& state, std::string_view id) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  time_on_fresh_worlds(
      state, [&] { return built_world(c); }, [](World& world) { world.apply_time_preset("night"); });
}

// One frame at the art level `art` (sun shadows and bloom at "full", neither at "balanced").
void BM_Frame(benchmark::State& state, std::string_view id, std::string_view art) {
  City& c = city(id);
  if (skip_unloaded(state, c)) return;
  GlContext* context = gl_context();
  if (!context) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  (void)write_settings({{"art_fx", std::string(art)}});
  Renderer renderer;
  const double resident_before = resident_mib();
  Shot shot = battle_shot(c, "golden");
  (void)write_settings(Json::object());
  renderer.render(*shot.world, *shot.camera, 320, 180, context->screen_framebuffer());  // uploads
  glFinish();
  // What the built world holds once on the GPU (llvmpipe keeps its buffers in this process); taken
  // alone (one city per run: --benchmark_filter=BM_Frame/<city>/balanced).
  state.counters["resident_mib"] = resident_mib();
  state.counters["world_resident_mib"] = resident_mib() - resident_before;
  for (auto _ : state) {
    renderer.render(*shot.world, *shot.camera, 320, 180, context->screen_framebuffer());
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  if (const auto* city = dynamic_cast<const MultiMeshInstance3D*>(shot.world->find_child("FallbackCity")))
    state.counters["building_boxes"] = static_cast<double>(city->multimesh->instance_count());
}

void register_benchmarks() {
  for (const std::string_view id : CITIES) {
    const std::string name(id);
    benchmark::RegisterBenchmark(("BM_Compose/" + name).c_str(), BM_Compose, id)
        ->Unit(benchmark::kMicrosecond);
    std::vector<std::string_view> stages(std::begin(ShellWorld::STEPS), std::end(ShellWorld::STEPS));
    stages.push_back("markers");
    for (const std::string_view stage : stages) {
      benchmark::RegisterBenchmark(("BM_Stage/" + name + "/" + std::string(stage)).c_str(), BM_Stage, id,
                                   stage)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("BM_AllStages/" + name).c_str(), BM_AllStages, id)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_Gather/" + name).c_str(), BM_Gather, id)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_LiveUpdate/" + name).c_str(), BM_LiveUpdate, id)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_LiveUpdateNewPanorama/" + name).c_str(), BM_LiveUpdateNewPanorama, id)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    for (const std::string_view art : {"balanced", "full"}) {
      benchmark::RegisterBenchmark(("BM_Frame/" + name + "/" + std::string(art)).c_str(), BM_Frame, id, art)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(10);
    }
  }
}

void save_pictures(const std::filesystem::path& folder) {
  GlContext* context = gl_context();
  if (!context) return;
  Renderer renderer;
  for (const std::string_view id : CITIES) {
    City& c = city(id);
    if (!c.loaded) continue;
    for (const std::string_view time : TIMES) {
      // Chosen before the battle, as a player does: what the world builds once (the box city's
      // windows) takes that time of day's look too.
      (void)write_settings({{"map_time_" + std::string(id), std::string(time)}});
      for (const bool low : {false, true}) {
        Shot shot = battle_shot(c, time, low);
        const RgbaImage image = renderer.render_to_image(*shot.world, *shot.camera, 960, 540);
        const std::string name = "world_" + std::string(id) + "_" + std::string(time) + (low ? "_low" : "");
        const std::filesystem::path path = folder / (name + ".png");
        if (image.save_png(path).ok) std::printf("saved %s\n", path.c_str());
      }
      (void)write_settings(Json::object());
    }
  }
}

}  // namespace
}  // namespace quarn

int main(int argc, char** argv) {
  quarn::limit_heap_arenas();  // as the game does
  const quarn::TemporaryUserDir user_dir;  // the default settings, never a player's
  if (!user_dir.ok()) {
    std::fprintf(stderr, "cannot create a temporary user folder\n");
    return 1;
  }
  quarn::register_benchmarks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quarn::save_pictures(std::filesystem::absolute(argv[0]).parent_path());
  return 0;
}
