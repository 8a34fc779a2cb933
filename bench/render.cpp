// Draw calls and CPU time per frame of the two heavy scene shapes: 10,000 instanced boxes and
// 64 city chunk meshes of 50,000 triangles each, rendered offscreen with shadows and bloom.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "core/rng.h"
#include "gather_frames.h"
#include "platform/gl_context.h"
#include "platform/render/camera3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/renderer.h"
#include "platform/render/world_environment.h"

namespace quarn {
namespace {

// Builds each scene as a node tree and either renders it through an offscreen GL context or only
// walks it, as the gather benchmark does. The render benchmarks share one order: make the context,
// stop if there is none, fill a BenchScene, aim its camera, then hand everything to run_frames.
// The context is declared first, so it is destroyed after the renderer and the scene. Fixed random
// seeds keep the geometry repeatable between runs.
constexpr int kWidth = 256;
constexpr int kHeight = 256;

struct BenchScene {
  std::unique_ptr<Node3D> root = std::make_unique<Node3D>("root");
  Camera3D* camera = nullptr;

  BenchScene() {
    auto environment = std::make_unique<WorldEnvironment>();
    environment->environment = std::make_shared<Environment>();
    environment->environment->fog = true;
    environment->environment->fog_density = 0.0004f;
    environment->environment->glow = true;
    root->add_child(std::move(environment));
    auto sun = std::make_unique<DirectionalLight3D>();
    sun->rotation = glm::radians(glm::vec3(-40.0f, 30.0f, 0.0f));
    sun->shadow_enabled = true;
    sun->shadow_splits = 2;
    sun->shadow_max_distance = 1500.0f;
    sun->shadow_split_offsets = {0.16f, 0.0f, 0.0f};
    root->add_child(std::move(sun));
    auto eye = std::make_unique<Camera3D>();
    eye->fov = 45.0f;
    eye->near = 1.0f;
    eye->far = 40000.0f;
    // root owns the camera; this pointer stays valid only as long as root keeps the node.
    camera = root->add_child(std::move(eye));
  }
};

// One chunk: a 125 x 200 cell height field, two triangles per cell.
std::shared_ptr<Mesh> chunk_mesh(float size, Rng& rng) {
  // Neighbouring cells share vertices, so a chunk has 126 x 201 = 25,326 vertices behind its
  // 150,000 indices.
  constexpr int kCellsX = 125;
  constexpr int kCellsZ = 200;
  Surface surface;
  // Drawn once per chunk from the caller's generator, so chunks built in sequence get different
  // waves.
  const float phase = rng.randf() * 6.0f;
  for (int z = 0; z <= kCellsZ; ++z) {
    for (int x = 0; x <= kCellsX; ++x) {
      const float px = size * float(x) / kCellsX;
      const float pz = size * float(z) / kCellsZ;
      const float h = 20.0f * std::sin(px * 0.01f + phase) * std::cos(pz * 0.013f);
      surface.positions.push_back({px, h, pz});
      // The factors 0.2 and 0.26 are the slopes of the height wave: its amplitude 20 times the
      // frequencies 0.01 and 0.013.
      surface.normals.push_back(glm::normalize(
          glm::vec3(-0.2f * std::cos(px * 0.01f + phase), 1.0f, 0.26f * std::sin(pz * 0.013f))));
      surface.colors.push_back({0.5f + 0.3f * rng.randf(), 0.5f, 0.45f, 0.5f});
    }
  }
  for (int z = 0; z < kCellsZ; ++z) {
    for (int x = 0; x < kCellsX; ++x) {
      // A row holds kCellsX + 1 = 126 vertices. Cell x = 0, z = 1 gives a = 126, b = 127, c = 252,
      // d = 253.
      const auto a = static_cast<std::uint32_t>(z * (kCellsX + 1) + x);
      const auto b = a + 1;
      const auto c = a + kCellsX + 1;
      const auto d = c + 1;
      // Both triangles wind counter-clockwise seen from above, so their faces point up like the
      // normals.
      surface.indices.insert(surface.indices.end(), {a, c, b, b, c, d});
    }
  }
  surface.material = Material::make_pbr(0.85f, 0.1f);
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(surface));
  return mesh;
}

// Only the render call is inside the clock. glFinish comes after it, so the wait for the GPU
// counts in the benchmark's own iteration time but not in cpu_ms_per_frame. The first frame is
// averaged in with the rest.
void run_frames(benchmark::State& state, Renderer& renderer, BenchScene& scene, GlContext& context) {
  double submit_ms = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer.render(*scene.root, *scene.camera, kWidth, kHeight, context.screen_framebuffer());
    submit_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["shadow_draw_calls"] = renderer.stats().shadow_draw_calls;
  state.counters["screen_passes"] = renderer.stats().screen_passes;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["cpu_ms_per_frame"] = submit_ms / static_cast<double>(state.iterations());
}

// Returns null after marking the benchmark as skipped; callers must return before touching GL.
std::unique_ptr<GlContext> make_context(benchmark::State& state) {
  std::string error;
  auto context = GlContext::create_offscreen(kWidth, kHeight, &error);
  if (!context) state.SkipWithError(("no GL context: " + error).c_str());
  return context;
}

void add_instanced_boxes(BenchScene& scene) {
  auto boxes = std::make_shared<MultiMesh>();
  boxes->mesh = make_box_mesh({1, 1, 1}, Material::make_pbr(0.8f));
  boxes->set_instance_count(10000);
  Rng rng(5);
  for (std::size_t i = 0; i < 10000; ++i) {
    const glm::vec3 size{20 + 40 * rng.randf(), 10 + 80 * rng.randf(), 20 + 40 * rng.randf()};
    // The grid is 100 boxes wide at 70 spacing: i = 250 lands at x = 3500, z = 140. Raising the
    // centre by half the height puts the base at y = 0.
    glm::mat4 t =
        glm::translate(glm::mat4(1), {float(i % 100) * 70.0f, size.y * 0.5f, float(i / 100) * 70.0f});
    t = glm::rotate(t, rng.randf() * 3.0f, {0, 1, 0});
    // Scale goes on last and so applies first: the box is sized along its own axes, then turned,
    // then moved.
    boxes->set_instance_transform(i, glm::scale(t, size));
    boxes->set_instance_color(i, {rng.randf(), rng.randf(), rng.randf(), 1});
  }
  auto node = std::make_unique<MultiMeshInstance3D>();
  node->multimesh = boxes;
  scene.root->add_child(std::move(node));
}

void add_chunks(BenchScene& scene) {
  Rng rng(9);
  constexpr float kChunk = 800.0f;
  for (int i = 0; i < 64; ++i) {
    auto node = std::make_unique<MeshInstance3D>();
    // Each node gets its own mesh, so the 64 chunks share no geometry.
    node->mesh = chunk_mesh(kChunk, rng);
    // Eight chunks per row, edge to edge: i = 10 sits at x = 1600, z = 800.
    node->position = {float(i % 8) * kChunk, 0.0f, float(i / 8) * kChunk};
    scene.root->add_child(std::move(node));
  }
}

void BM_InstancedBoxes(benchmark::State& state) {
  auto context = make_context(state);
  if (!context) return;
  Renderer renderer;
  BenchScene scene;
  add_instanced_boxes(scene);
  scene.camera->look_at_from({2400, 1500, 2400}, {3500, 0, 3500});
  run_frames(state, renderer, scene, *context);
}
BENCHMARK(BM_InstancedBoxes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChunkMeshes(benchmark::State& state) {
  auto context = make_context(state);
  if (!context) return;
  Renderer renderer;
  BenchScene scene;
  add_chunks(scene);
  // Eye to target is (1100, -1500, 1100), the same as in the box benchmark, so both look in the
  // same direction.
  scene.camera->look_at_from({2100, 1500, 2100}, {3200, 0, 3200});
  run_frames(state, renderer, scene, *context);
}
BENCHMARK(BM_ChunkMeshes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Needs no GL context, since the tree is gathered without being drawn.
void BM_GatherBothScenes(benchmark::State& state) {
  BenchScene scene;
  add_instanced_boxes(scene);
  add_chunks(scene);
  gather_every_iteration(state, *scene.root);
}
BENCHMARK(BM_GatherBothScenes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
