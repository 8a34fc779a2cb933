// The effects node under a stress scene at full quality: 20 explosions a second, 28 tracers, 30 trails,
// 16 building fires, 10 wrecks and 6 smoke screens over the Manhattan map. BM_EffectsUpdate times one
// frame's update (the node's ageing, lights, flicker, expiries and ribbon rebuild, and the particles'
// advance) and reports its median and 99th percentile, the live particles and the ribbon triangles;
// BM_EffectsFrame draws the scene on the GL driver at 320 x 180 and reports the frame time and draw
// calls. Afterwards a strip of pictures of the scene every 0.25 s, effects_strip_<n>.png, is saved beside
// this program for a person to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/temporary_user_dir.h"
#include "platform/gl_context.h"
#include "platform/render/renderer.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "support/vfx_stage.h"

namespace quarn {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* TRAIL_KINDS[] = {"shell", "rocket", "missile_heavy", "aam", "sam", "jet", "strike_jet", "bomb"};

const MapData* manhattan() {
  static const std::unique_ptr<MapData> map = [] {
    auto loaded = std::make_unique<MapData>();
    return loaded->load_all("manhattan").ok && loaded->map_id == "manhattan" ? std::move(loaded) : nullptr;
  }();
  return map.get();
}

// The stress scene: a world with its sky and ground, the effects node bound to a battle on the map and
// a root whose camera looks over the fighting.
struct Stress : VfxStage {
  Rng rng{20270101};
  int frame = 0;
  double cx = 0.0;
  double cz = 0.0;

  explicit Stress(const MapData& map) : VfxStage(map, 5) {
    world->build_step("environment");
    world->build_step("ground");
    cx = map.size_m * 0.5;
    cz = map.size_m * 0.5;
    const double g = vfx->pos_guard(cx, cz);
    camera->fov = 45.0f;
    camera->far = 40000.0f;
    camera->look_at_from(glm::vec3(glm::dvec3(cx + 900, g + 700, cz + 900)), glm::vec3(glm::dvec3(cx, g, cz)));
    for (int i = 0; i < 16; ++i) {
      const glm::dvec2 at = spot(600.0);
      vfx->spawn_building_burn({at.x, vfx->pos_guard(at.x, at.y) + 20, at.y}, 6.0, 1e6, 1.0, i % 3 == 0,
                               "b" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
      const glm::dvec2 at = spot(600.0);
      vfx->spawn_wreck({at.x, vfx->pos_guard(at.x, at.y), at.y}, 1.0);
    }
    for (int i = 0; i < 6; ++i) {
      const glm::dvec2 at = spot(900.0);
      vfx->spawn_smoke_cloud(at.x, at.y, 380.0, 1e6);
    }
  }

  glm::dvec2 spot(double reach) {
    return {cx + (rng.randf() * 2.0 - 1.0) * reach, cz + (rng.randf() * 2.0 - 1.0) * reach};
  }

  // What the battle asks for in one frame: an explosion every third frame, four tracers, 30 trail points.
  void feed() {
    if (frame % 3 == 0) {
      const glm::dvec2 at = spot(700.0);
      vfx->spawn_explosion(at.x, vfx->pos_guard(at.x, at.y) + 4, at.y, 1.0 + rng.randf(), "ground");
    }
    for (int i = 0; i < 4; ++i) {
      const glm::dvec2 a = spot(700.0);
      const glm::dvec2 b = spot(700.0);
      vfx->spawn_tracer({a.x, vfx->pos_guard(a.x, a.y) + 5, a.y}, {b.x, vfx->pos_guard(b.x, b.y) + 5, b.y},
                        {1.0, 0.82, 0.38}, 1.0);
    }
    const double t = frame * kFrame;
    for (int i = 0; i < 30; ++i) {
      const double r = 300.0 + 15.0 * i;
      const double a = 0.5 * t + 0.7 * i;
      vfx->feed_trail("t" + std::to_string(i), {cx + r * std::cos(a), vfx->pos_guard(cx, cz) + 150 + 6 * i, cz + r * std::sin(a)},
                      TRAIL_KINDS[i % 8], "");
    }
    ++frame;
  }

  void step() {
    feed();
    tree.step(kFrame);
  }

  std::size_t live_particles() const {
    std::size_t count = 0;
    std::vector<const Node*> open{vfx};
    while (!open.empty()) {
      const Node* node = open.back();
      open.pop_back();
      if (const auto* emitter = dynamic_cast<const CpuParticles3D*>(node)) count += emitter->alive_count();
      for (const auto& child : node->children()) open.push_back(child.get());
    }
    return count;
  }
  std::size_t ribbon_triangles() const {
    const auto count = [](const MeshInstance3D* ribbon) { return ribbon ? ribbon->mesh->triangle_count() : 0; };
    return count(vfx->trail_add_mesh()) + count(vfx->trail_smoke_mesh());
  }
};

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

void BM_EffectsUpdate(benchmark::State& state) {
  const MapData* map = manhattan();
  if (!map) {
    state.SkipWithError("the Manhattan map is not packaged");
    return;
  }
  Stress stress(*map);
  for (int i = 0; i < 360; ++i) stress.step();  // six seconds: trails grown, smoke screens filled
  std::vector<double> ms;
  for (auto _ : state) {
    stress.feed();
    const auto start = std::chrono::steady_clock::now();
    stress.tree.step(kFrame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["live_particles"] = static_cast<double>(stress.live_particles());
  state.counters["ribbon_triangles"] = static_cast<double>(stress.ribbon_triangles());
  state.counters["lights"] = static_cast<double>(stress.vfx->active_lights().size());
}

GlContext* gl_context() {
  static std::unique_ptr<GlContext> context = [] {
    std::string error;
    return GlContext::create_offscreen(320, 180, &error);
  }();
  return context.get();
}

void BM_EffectsFrame(benchmark::State& state) {
  const MapData* map = manhattan();
  GlContext* context = gl_context();
  if (!map || !context) {
    state.SkipWithError(!map ? "the Manhattan map is not packaged" : "no offscreen GL context");
    return;
  }
  Stress stress(*map);
  for (int i = 0; i < 360; ++i) stress.step();
  Renderer renderer;
  renderer.render(*stress.tree.current_scene(), *stress.camera, 320, 180, context->screen_framebuffer());
  for (auto _ : state) {
    stress.step();
    renderer.render(*stress.tree.current_scene(), *stress.camera, 320, 180, context->screen_framebuffer());
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

BENCHMARK(BM_EffectsUpdate)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Three seconds of the stress scene from its start, a picture every 0.25 s.
void save_strip(const std::filesystem::path& folder) {
  const MapData* map = manhattan();
  if (!map || !gl_context()) return;
  Stress stress(*map);
  Renderer renderer;
  for (int shot = 0; shot < 12; ++shot) {
    for (int i = 0; i < 15; ++i) stress.step();
    const RgbaImage image = renderer.render_to_image(*stress.tree.current_scene(), *stress.camera, 640, 360);
    char name[64];
    std::snprintf(name, sizeof name, "effects_strip_%02d.png", shot);
    if (image.save_png(folder / name).ok) std::printf("saved %s\n", (folder / name).c_str());
  }
}

}  // namespace
}  // namespace quarn

int main(int argc, char** argv) {
  const quarn::TemporaryUserDir user_dir;  // never a player's settings
  if (!user_dir.ok() || !quarn::write_settings({{"art_fx", "full"}, {"map_time_manhattan", "night"}})) {
    std::fprintf(stderr, "cannot write the settings in a temporary user folder\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quarn::save_strip(std::filesystem::absolute(argv[0]).parent_path());
  return 0;
}
