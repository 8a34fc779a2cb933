// The procedural unit models: template build time and triangles per id, clone and free, the per-tick
// animation of many models, and an offscreen frame of a mixed crowd with shadows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "models/unit_mesh.h"
#include "models/unit_model_node.h"
#include "models/unit_models.h"
#include "platform/gl_context.h"
#include "platform/render/camera3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/renderer.h"
#include "platform/render/world_environment.h"
#include "sim/unit_type.h"

namespace quarn {
namespace {

// The clone, animation and frame benchmarks all build at this one scale, while BM_TemplateBuild
// uses scales away from it.
constexpr double SCALE = 3.2;

// The roster rows.
const std::vector<UnitType>& roster_types() {
  // Read once, on the first call, and kept for the whole run, so references and pointers into it
  // stay valid. A roster that cannot be read gives an empty list and its error text is dropped, so
  // callers have to allow for no rows.
  static const std::vector<UnitType> types = [] {
    std::string error;
    auto rows = read_roster(data_path("data/roster.json"), &error);
    return rows ? std::move(*rows) : std::vector<UnitType>{};
  }();
  return types;
}

// Sums the node's own mesh and, by recursion, everything below it. An indexed surface is counted
// by its indices, since its positions may be shared between triangles: a quad with 4 positions and
// 6 indices gives 6 / 3 = 2. A mesh drawn by two nodes counts twice.
std::size_t triangles(const Node& node) {
  std::size_t count = 0;
  if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(&node); drawn && drawn->mesh) {
    for (std::size_t s = 0; s < drawn->mesh->surface_count(); ++s) {
      const Surface& surface = drawn->mesh->surface(s);
      count += (surface.indices.empty() ? surface.positions.size() : surface.indices.size()) / 3;
    }
  }
  for (const auto& child : node.children()) count += triangles(*child);
  return count;
}

// The first mesh in tree order below `node`.
const Mesh* first_mesh(const Node& node) {
  // The node itself is tried before its children, and the first hit ends the search. The pointer
  // is borrowed from the node's mesh handle, so it is for comparing while the model is alive; null
  // means there is no mesh in the tree.
  if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(&node); drawn && drawn->mesh) return drawn->mesh.get();
  for (const auto& child : node.children()) {
    if (const Mesh* mesh = first_mesh(*child)) return mesh;
  }
  return nullptr;
}

// The roster's ground vehicles: neither flying nor on foot.
const std::vector<UnitType>& ground_types() {
  // The air and infantry flags are read from a built model, so the first call builds every roster
  // type once. BM_Frame300Mixed makes that call before its timed loop.
  static const std::vector<UnitType> types = [] {
    std::vector<UnitType> found;
    for (const UnitType& type : roster_types()) {
      const std::unique_ptr<UnitModel> model = UnitModels::build(type, SCALE);
      if (!model->is_air && !model->is_inf) found.push_back(type);
    }
    return found;
  }();
  return types;
}

// Exact match by linear search. The pointer leads into the static roster list and stays valid;
// null means the id is not there.
const UnitType* type_of(std::string_view id) {
  for (const UnitType& type : roster_types()) {
    if (type.id == id) return &type;
  }
  return nullptr;
}

// A fresh template each iteration: every scale snaps to a key of its own.
void BM_TemplateBuild(benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= roster_types().size()) {
    state.SkipWithError("no such roster type");
    return;
  }
  const UnitType& type = roster_types()[index];
  state.SetLabel(type.id);
  // The first iteration builds at 3.2 + 0.5 + 0.001 = 3.701 and the fifth at 3.705, so none of
  // them meets a template made at SCALE.
  double scale = SCALE + 0.5;
  std::size_t tris = 0;
  for (auto _ : state) {
    scale += 0.001;
    std::unique_ptr<UnitModel> model = UnitModels::build(type, scale);
    tris = triangles(*model);
    benchmark::DoNotOptimize(model.get());
  }
  state.counters["triangles"] = static_cast<double>(tris);
}
// The range is fixed at registration, before the roster is read: 43 runs, indices 0 to 42. An
// index past the end of the roster is skipped with an error inside the benchmark.
BENCHMARK(BM_TemplateBuild)->DenseRange(0, 42)->Iterations(5)->Unit(benchmark::kMillisecond);

// 1,000 clones of one cached template, then freeing them all: milliseconds per iteration are
// microseconds per clone.
void BM_CloneAndFree1000(benchmark::State& state) {
  const UnitType* type = type_of("us_heli");
  if (!type) {
    state.SkipWithError("us_heli not in the roster");
    return;
  }
  // Builds the template ahead of the loop, so that even the first timed build is a clone.
  UnitModels::build(*type, SCALE);
  bool shared = true;
  std::vector<std::unique_ptr<UnitModel>> clones;
  // Room for all the clones up front, and clear() keeps it, so the timed push_back calls never
  // reallocate.
  clones.reserve(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) clones.push_back(UnitModels::build(*type, SCALE));
    state.PauseTiming();
    // Clones share geometry when their first meshes have the same address. This has to run before
    // clear() frees the clones, with the clock stopped; one mismatch in any iteration leaves the
    // counter at 0.
    for (const auto& clone : clones) shared = shared && first_mesh(*clone) == first_mesh(*clones.front());
    state.ResumeTiming();
    clones.clear();
  }
  state.SetItemsProcessed(1000 * state.iterations());
  state.counters["meshes_shared"] = shared ? 1.0 : 0.0;
}
BENCHMARK(BM_CloneAndFree1000)->Unit(benchmark::kMillisecond);

// The animation of 500 models, one tick.
void BM_TickView500(benchmark::State& state) {
  std::vector<std::unique_ptr<UnitModelNode>> nodes;
  const std::vector<UnitType>& types = roster_types();
  if (types.empty()) {
    state.SkipWithError("no roster types");
    return;
  }
  for (int i = 0; i < 500; ++i) {
    // Goes round the roster until there are 500 nodes, so types repeat evenly. The modulo needs
    // the empty check above.
    nodes.push_back(std::make_unique<UnitModelNode>(UnitModels::build(types[static_cast<std::size_t>(i) % types.size()], SCALE)));
  }
  double aim = 0.0;
  for (auto _ : state) {
    // Moves the aim on before each tick, so that no tick repeats the aim of the one before.
    aim += 0.01;
    for (auto& node : nodes) node->tick_view(1.0 / 60.0, aim, 8.0, 0.0);
  }
}
BENCHMARK(BM_TickView500)->Unit(benchmark::kMicrosecond);

// 300 mixed ground vehicles in a grid at 320 x 180, sun with shadows.
void BM_Frame300Mixed(benchmark::State& state) {
  constexpr int WIDTH = 320;
  constexpr int HEIGHT = 180;
  std::string error;
  // Declared before the scene and the renderer, so it is destroyed after both of them.
  auto context = GlContext::create_offscreen(WIDTH, HEIGHT, &error);
  if (!context) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  const std::vector<UnitType>& types = ground_types();
  auto root = std::make_unique<Node3D>("root");
  auto environment = std::make_unique<WorldEnvironment>();
  environment->environment = std::make_shared<Environment>();
  root->add_child(std::move(environment));
  auto sun = std::make_unique<DirectionalLight3D>();
  sun->rotation = glm::radians(glm::vec3(-50.0f, 30.0f, 0.0f));
  sun->shadow_enabled = true;
  sun->shadow_splits = 2;
  sun->shadow_max_distance = 600.0f;
  root->add_child(std::move(sun));
  auto eye = std::make_unique<Camera3D>();
  eye->fov = 45.0f;
  eye->near = 1.0f;
  eye->far = 3000.0f;
  Camera3D* camera = root->add_child(std::move(eye));
  for (int i = 0; i < 300; ++i) {
    std::unique_ptr<UnitModel> model = UnitModels::build(types[static_cast<std::size_t>(i) % types.size()], SCALE);
    // Twenty to a row, 30 units apart: vehicle 0 stands at (0, 0) and vehicle 299 at x = 19 * 30 =
    // 570, z = 14 * 30 = 420. The camera below looks at (300, 0, 220), near the middle of the
    // grid.
    model->position = {static_cast<float>(i % 20) * 30.0f, 0.0f, static_cast<float>(i / 20) * 30.0f};
    root->add_child(std::move(model));
  }
  camera->look_at_from({300.0f, 220.0f, -180.0f}, {300.0f, 0.0f, 220.0f});
  Renderer renderer;
  double submit_ms = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer.render(*root, *camera, WIDTH, HEIGHT, context->screen_framebuffer());
    // GL may return before the drawing is done; waiting here puts the whole frame into submit_ms,
    // not just the handing over of commands.
    glFinish();
    submit_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_ms"] = submit_ms / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["shadow_draw_calls"] = renderer.stats().shadow_draw_calls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
BENCHMARK(BM_Frame300Mixed)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
