// The long-lived effects of destruction: dust from hit buildings, building fires, collapses with their
// ground clouds, and burning wrecks.
#include <algorithm>
#include <cmath>

#include "world/vfx.h"

namespace quarn {
namespace {

constexpr double kTwoPi = 6.283185307179586;

glm::dvec3 point_of(const MarkPoint& p) { return {p.x, p.y, p.z}; }

}  // namespace

void Vfx::spawn_building_dust(const MarkPoint& at, double size) {
  const glm::dvec3 pos = point_of(at);
  const double sz = std::clamp(size, 0.45, 2.0);
  _emit(EmitterKind::Dust, pos, sz);
  _emit(EmitterKind::Puff, pos, 0.55 * sz);
  if (sz >= 0.9) _emit(EmitterKind::Debris, pos, 0.5 * sz);
}

void Vfx::spawn_building_burn(const MarkPoint& at, double radius, double duration, double intensity, bool big,
                              std::string_view key) {
  if (burn_nodes_.size() >= MAX_BURNS) {
    _free_now(burn_nodes_.front().n);
    burn_nodes_.erase(burn_nodes_.begin());
  }
  const double q = p_scale_ * std::clamp(intensity, 0.3, 1.35);
  const auto sc = static_cast<float>(std::clamp(radius / 4.0, 0.55, 3.4) * (big ? 1.38 : 1.0));
  const auto r = static_cast<float>(radius);
  Node3D* holder = _holder(point_of(at), "BuildingFire");

  LoopingEmitter flames;
  flames.base_count = big ? 19.0 : 9.0;
  flames.min_count = 4;
  flames.lifetime = 1.45f;
  flames.prewarm = 1.2f;
  flames.randomness = 0.55f;
  flames.lifetime_randomness = 0.35f;
  flames.sphere = std::max(1.2f, 0.42f * r);
  flames.spread = 34.0f;
  flames.acceleration = {0.0f, 18.0f, 0.0f};
  flames.speed_min = 6.0f * sc;
  flames.speed_max = 17.0f * sc;
  flames.scale_min = 5.0f * sc;
  flames.scale_max = 12.5f * sc;
  flames.scale_curve = {{0.0f, 0.4f}, {0.3f, 1.0f}, {1.0f, 0.14f}};
  flames.ramp_offsets = {0.0f, 0.25f, 0.62f, 1.0f};
  flames.ramp_colors = {{1.0f, 0.9f, 0.58f, 0.0f}, {1.0f, 0.62f, 0.22f, 0.88f}, {0.8f, 0.24f, 0.06f, 0.5f},
                        {0.18f, 0.04f, 0.0f, 0.0f}};
  flames.image = "fire";
  flames.additive = true;
  flames.height = 1.6f * sc;
  flames.cull_margin = 1800.0f;
  _looping_emitter(*holder, flames, q);

  LoopingEmitter column;
  column.base_count = big ? 22.0 : 12.0;
  column.min_count = 6;
  column.lifetime = big ? 9.0f : 7.2f;
  column.prewarm = 3.8f;
  column.randomness = 0.65f;
  column.lifetime_randomness = 0.35f;
  column.sphere = std::max(1.0f, 0.35f * r);
  column.spread = 16.0f;
  column.acceleration = {1.8f, 4.2f, -0.6f};
  column.speed_min = 7.0f * sc;
  column.speed_max = 18.0f * sc;
  column.scale_min = (big ? 16.0f : 13.0f) * sc;
  column.scale_max = (big ? 36.0f : 28.0f) * sc;
  column.scale_curve = {{0.0f, 0.28f}, {0.32f, 1.0f}, {1.0f, 1.95f}};
  column.ramp_offsets = {0.0f, 0.08f, 0.42f, 1.0f};
  column.ramp_colors = {{0.2f, 0.18f, 0.17f, 0.0f}, {0.3f, 0.28f, 0.27f, 0.88f}, {0.46f, 0.44f, 0.42f, 0.58f},
                        {0.68f, 0.66f, 0.64f, 0.0f}};
  column.image = "smoke";
  column.alpha = 0.94f;
  column.random_angle = true;
  column.height = 3.6f * sc;
  column.cull_margin = 2600.0f;
  _looping_emitter(*holder, column, q);

  LoopingEmitter embers;
  embers.base_count = 5.0;
  embers.min_count = 2;
  embers.lifetime = 1.4f;
  embers.prewarm = 0.7f;
  embers.sphere = std::max(1.0f, 0.35f * r);
  embers.spread = 48.0f;
  embers.acceleration = {0.0f, 9.0f, 0.0f};
  embers.speed_min = 8.0f * sc;
  embers.speed_max = 24.0f * sc;
  embers.scale_min = 1.0f;
  embers.scale_max = 2.4f;
  embers.ramp_offsets = {0.0f, 0.5f, 1.0f};
  embers.ramp_colors = {{1.0f, 0.82f, 0.48f, 1.0f}, {1.0f, 0.45f, 0.14f, 0.72f}, {0.36f, 0.09f, 0.02f, 0.0f}};
  embers.image = "spark";
  embers.additive = true;
  embers.height = 2.4f * sc;
  embers.cull_margin = 1400.0f;
  _looping_emitter(*holder, embers, q);

  auto light = std::make_unique<PointLight3D>();
  light->position = {0.0f, 3.6f * sc, 0.0f};
  light->color = {1.0f, 0.55f, 0.24f};
  const double e0 = (big ? 8.3 : 5.5) * std::clamp(intensity, 0.5, 1.3) * light_boost_;
  light->energy = static_cast<float>(e0);
  light->range = static_cast<float>(std::clamp(52.0 + 3.2 * radius, 70.0, 150.0));
  light->attenuation = 1.15f;
  PointLight3D* lit = holder->add_child(std::move(light));
  burn_nodes_.push_back({holder, time_ + duration, std::string(key), lit, e0});
}

void Vfx::stop_building_burn(std::string_view key) {
  if (key.empty()) return;
  for (std::size_t i = burn_nodes_.size(); i-- > 0;) {
    if (burn_nodes_[i].key != key) continue;
    _free_now(burn_nodes_[i].n);
    burn_nodes_.erase(burn_nodes_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Vfx::spawn_building_collapse(const MarkPoint& at, double radius, double height, int building) {
  const glm::dvec3 pos = point_of(at);
  const double sz = std::clamp(radius / 9.0, 0.85, 3.1);
  // The same building always falls in the same pattern.
  Rng pattern(static_cast<std::uint64_t>(4242 + static_cast<std::int64_t>(building) * 977));
  const auto draw = [&pattern] { return static_cast<double>(pattern.randf()); };
  _spawn_sprite(pos + glm::dvec3(0.0, 5.0 * sz, 0.0), 72.0 * sz, {1.0f, 0.86f, 0.64f}, 0.16, "flash", 1.55);
  const int bursts = 5 + static_cast<int>(std::floor(3.0 * sz));
  for (int i = 0; i < bursts; ++i) {
    const double angle = draw() * kTwoPi;
    const double distance = draw() * 0.9 * radius;
    const double lift = 0.5 + draw() * (3.0 + 0.05 * height - 0.5);
    const double jitter = draw();
    _emit(EmitterKind::Dust, pos + glm::dvec3(std::cos(angle) * distance, lift, std::sin(angle) * distance),
          std::clamp(0.85 + 0.42 * sz + 0.35 * jitter, 0.8, 2.5));
  }
  _emit(EmitterKind::Debris, pos + glm::dvec3(0.0, 4.0 + 0.06 * height, 0.0), std::clamp(1.25 + 0.45 * sz, 1.2, 2.8));
  _emit(EmitterKind::Debris, pos + glm::dvec3(0.35 * radius, 3.0, -0.22 * radius),
        std::clamp(1.1 + 0.35 * sz, 1.1, 2.4));
  _emit(EmitterKind::Smoke, pos + glm::dvec3(0.0, 8.0 + std::min(0.12 * height, 26.0), 0.0),
        std::clamp(1.0 + 0.42 * sz, 1.0, 2.2));
  _emit(EmitterKind::Fire, pos + glm::dvec3(0.0, 4.0 + std::min(0.05 * height, 12.0), 0.0),
        std::clamp(0.8 + 0.35 * sz, 0.8, 1.9));
  _spawn_ring(pos + glm::dvec3(0.0, 1.2, 0.0), 145.0 * sz, 0.55);
  _spawn_light(pos + glm::dvec3(0.0, 12.0 * sz, 0.0), {1.0f, 0.56f, 0.26f}, 8.5 * sz, 165.0 * sz, 0.44);
  _spawn_decal(pos, std::clamp(1.55 * sz, 1.2, 3.0), "scorch");
  const double dx = (draw() * 2.0 - 1.0) * 0.55 * radius;
  const double dz = (draw() * 2.0 - 1.0) * 0.55 * radius;
  _spawn_decal(pos + glm::dvec3(dx, 0.0, dz), std::clamp(1.05 * sz, 0.9, 2.1), "crater");
  _spawn_ground_cloud(pos, 1.1 * radius, 5.5, height >= 30.0);
  _shake(pos, 2000.0, 0.6 * sz, 0.95, _shake_quality(), 0.62, 0.025);
}

void Vfx::_spawn_ground_cloud(const glm::dvec3& pos, double radius, double dur, bool big) {
  Node3D* holder = _holder(pos, "GroundCloud");
  const auto b = static_cast<float>(big ? 1.0 : 0.8);
  const auto r = static_cast<float>(radius);
  LoopingEmitter layer;
  layer.min_count = 6;
  layer.prewarm = 2.2f;
  layer.randomness = 0.6f;
  layer.lifetime_randomness = 0.3f;
  layer.spread = 78.0f;
  layer.acceleration = {0.0f, 1.6f, 0.0f};
  layer.speed_min = 2.0f;
  layer.speed_max = 8.0f;
  layer.scale_curve = {{0.0f, 0.32f}, {0.35f, 1.0f}, {1.0f, 1.45f}};
  layer.alpha = 0.9f;
  layer.random_angle = true;
  layer.cull_margin = 2400.0f;

  layer.base_count = 20.0;
  layer.lifetime = 4.6f;
  layer.sphere = 0.68f * r;
  layer.scale_min = 0.28f * b * r;
  layer.scale_max = 0.62f * b * r;
  layer.image = "smoke";
  layer.height = 1.0f;
  layer.ramp_offsets = {0.0f, 0.16f, 0.55f, 1.0f};
  layer.ramp_colors = {{0.62f, 0.57f, 0.51f, 0.0f}, {0.6f, 0.55f, 0.49f, 0.78f}, {0.66f, 0.61f, 0.55f, 0.52f},
                       {0.78f, 0.74f, 0.69f, 0.0f}};
  _looping_emitter(*holder, layer, p_scale_);

  layer.base_count = 12.0;
  layer.lifetime = 3.6f;
  layer.sphere = 0.5f * r;
  layer.scale_min = 0.2f * b * r;
  layer.scale_max = 0.46f * b * r;
  layer.image = "dust";
  layer.height = 3.5f;
  layer.ramp_offsets = {0.0f, 0.25f, 1.0f};
  layer.ramp_colors = {{0.68f, 0.66f, 0.62f, 0.0f}, {0.68f, 0.66f, 0.62f, 0.36f}, {0.72f, 0.7f, 0.66f, 0.0f}};
  _looping_emitter(*holder, layer, p_scale_);
  smoke_nodes_.push_back({holder, time_ + dur});
}

void Vfx::spawn_wreck(const MarkPoint& at, double size) {
  if (wreck_nodes_.size() >= MAX_WRECKS) {
    _free_now(wreck_nodes_.front().n);
    wreck_nodes_.erase(wreck_nodes_.begin());
  }
  const glm::dvec3 pos = point_of(at);
  const auto sz = static_cast<float>(std::clamp(size, 0.6, 2.0));
  Node3D* holder = _holder(pos, "Wreck");
  LoopingEmitter layer;
  layer.cull_margin = 1500.0f;

  layer.base_count = 10.0;
  layer.min_count = 3;
  layer.lifetime = 1.1f;
  layer.prewarm = 1.2f;
  layer.spread = 28.0f;
  layer.acceleration = {0.0f, 26.0f, 0.0f};
  layer.speed_min = 8.0f;
  layer.speed_max = 24.0f;
  layer.scale_min = 4.0f * sz;
  layer.scale_max = 9.0f * sz;
  layer.scale_curve = {{0.0f, 0.45f}, {0.3f, 1.0f}, {1.0f, 0.15f}};
  layer.ramp_offsets = {0.0f, 0.3f, 0.65f, 1.0f};
  layer.ramp_colors = {{1.0f, 0.88f, 0.55f, 0.0f}, {1.0f, 0.62f, 0.22f, 0.85f}, {0.8f, 0.24f, 0.06f, 0.5f},
                       {0.2f, 0.04f, 0.0f, 0.0f}};
  layer.image = "fire";
  layer.additive = true;
  layer.height = 3.0f * sz;
  _looping_emitter(*holder, layer, p_scale_);

  layer.base_count = 12.0;
  layer.min_count = 4;
  layer.lifetime = 4.2f;
  layer.prewarm = 2.2f;
  layer.spread = 18.0f;
  layer.acceleration = {0.0f, 5.0f, 0.0f};
  layer.speed_min = 6.0f;
  layer.speed_max = 17.0f;
  layer.scale_min = 5.0f * sz;
  layer.scale_max = 13.0f * sz;
  layer.scale_curve = {{0.0f, 0.3f}, {0.35f, 1.0f}, {1.0f, 2.0f}};
  layer.ramp_offsets = {0.0f, 0.12f, 0.5f, 1.0f};
  layer.ramp_colors = {{0.16f, 0.15f, 0.14f, 0.0f}, {0.15f, 0.14f, 0.13f, 0.78f}, {0.25f, 0.24f, 0.23f, 0.5f},
                       {0.42f, 0.41f, 0.4f, 0.0f}};
  layer.image = "smoke";
  layer.additive = false;
  layer.alpha = 0.9f;
  layer.random_angle = true;
  layer.height = 4.0f * sz;
  _looping_emitter(*holder, layer, p_scale_);

  layer.base_count = 6.0;
  layer.min_count = 2;
  layer.lifetime = 0.9f;
  layer.prewarm = 0.5f;
  layer.spread = 55.0f;
  layer.acceleration = {0.0f, -70.0f, 0.0f};
  layer.speed_min = 6.0f;
  layer.speed_max = 22.0f;
  layer.scale_min = 0.8f;
  layer.scale_max = 2.2f;
  layer.scale_curve.clear();
  layer.ramp_offsets = {0.0f, 0.5f, 1.0f};
  layer.ramp_colors = {{1.0f, 0.8f, 0.45f, 1.0f}, {1.0f, 0.45f, 0.14f, 0.7f}, {0.4f, 0.1f, 0.02f, 0.0f}};
  layer.image = "spark";
  layer.additive = true;
  layer.alpha = 1.0f;
  layer.random_angle = false;
  layer.height = 4.0f * sz;
  _looping_emitter(*holder, layer, p_scale_);

  auto light = std::make_unique<PointLight3D>();
  light->position = {0.0f, 2.8f * sz, 0.0f};
  light->color = {1.0f, 0.56f, 0.26f};
  const double e0 = 4.2 * light_boost_;
  light->energy = static_cast<float>(e0);
  light->range = 70.0f + 34.0f * sz;
  light->attenuation = 1.1f;
  PointLight3D* lit = holder->add_child(std::move(light));
  wreck_nodes_.push_back({holder, time_ + 28.0, lit, e0});
  _spawn_decal(pos, 1.2 * sz, "scorch");
}

}  // namespace quarn
