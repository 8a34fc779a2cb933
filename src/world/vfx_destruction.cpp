// The long-lived effects of destruction: dust from hit buildings, building fires, collapses with their
// ground clouds, and burning wrecks.
#include <algorithm>
#include <cmath>

#include "world/vfx.h"

namespace quarn {
namespace {

constexpr double kTwoPi = 6.283185307179586;

glm::dvec3 point_of(const MarkPoint& p) {
  return {p.x, p.y, p.z};
}

}  // namespace

// Dust and a puff come with any hit; debris joins in from a clamped size of 0.9, so light hits
// throw no fragments.
void Vfx::spawn_building_dust(const MarkPoint& at, double size) {
  const glm::dvec3 pos = point_of(at);
  const double sz = std::clamp(size, 0.45, 2.0);
  _emit(EmitterKind::Dust, pos, sz);
  _emit(EmitterKind::Puff, pos, 0.55 * sz);
  if (sz >= 0.9) _emit(EmitterKind::Debris, pos, 0.5 * sz);
}

// Describes a building fire as three looping layers, flame, smoke and sparks, plus a light, and
// leaves the building of nodes to _spawn_blaze. Intensity changes particle counts and light
// energy, radius changes size and speed, and the big flag raises both the scale and the counts of
// flame and smoke.
void Vfx::spawn_building_burn(const MarkPoint& at, double radius, double duration, double intensity, bool big,
                              std::string_view key) {
  const double q = p_scale_ * std::clamp(intensity, 0.3, 1.35);
  // Radius 10 gives 2.5, or 3.45 for a big fire. The big factor is applied after the clamp, so the
  // result can reach 3.4 * 1.38, about 4.69.
  const auto sc = static_cast<float>(std::clamp(radius / 4.0, 0.55, 3.4) * (big ? 1.38 : 1.0));
  // The unclamped radius feeds the emission spheres below, so a very wide fire keeps spreading
  // outward after its particle size has reached the limit.
  const auto r = static_cast<float>(radius);
  // Flames shrink along their scale curve while smoke swells to almost twice its size and drifts
  // sideways. The flame and smoke ramps begin at zero alpha, so those particles fade in instead of
  // popping up. Offsets and colours must stay equal in number within each layer.
  const LoopingEmitter layers[] = {
      {.base_count = big ? 19.0 : 9.0,
       .min_count = 4,
       .lifetime = 1.45f,
       .prewarm = 1.2f,
       .randomness = 0.55f,
       .lifetime_randomness = 0.35f,
       .sphere = std::max(1.2f, 0.42f * r),
       .spread = 34.0f,
       .acceleration = {0.0f, 18.0f, 0.0f},
       .speed_min = 6.0f * sc,
       .speed_max = 17.0f * sc,
       .scale_min = 5.0f * sc,
       .scale_max = 12.5f * sc,
       .scale_curve = {{0.0f, 0.4f}, {0.3f, 1.0f}, {1.0f, 0.14f}},
       .ramp_offsets = {0.0f, 0.25f, 0.62f, 1.0f},
       .ramp_colors = {{1.0f, 0.9f, 0.58f, 0.0f},
                       {1.0f, 0.62f, 0.22f, 0.88f},
                       {0.8f, 0.24f, 0.06f, 0.5f},
                       {0.18f, 0.04f, 0.0f, 0.0f}},
       .image = "fire",
       .additive = true,
       .height = 1.6f * sc,
       .cull_margin = 1800.0f},
      {.base_count = big ? 22.0 : 12.0,
       .min_count = 6,
       .lifetime = big ? 9.0f : 7.2f,
       .prewarm = 3.8f,
       .randomness = 0.65f,
       .lifetime_randomness = 0.35f,
       .sphere = std::max(1.0f, 0.35f * r),
       .spread = 16.0f,
       .acceleration = {1.8f, 4.2f, -0.6f},
       .speed_min = 7.0f * sc,
       .speed_max = 18.0f * sc,
       .scale_min = (big ? 16.0f : 13.0f) * sc,
       .scale_max = (big ? 36.0f : 28.0f) * sc,
       .scale_curve = {{0.0f, 0.28f}, {0.32f, 1.0f}, {1.0f, 1.95f}},
       .ramp_offsets = {0.0f, 0.08f, 0.42f, 1.0f},
       .ramp_colors = {{0.2f, 0.18f, 0.17f, 0.0f},
                       {0.3f, 0.28f, 0.27f, 0.88f},
                       {0.46f, 0.44f, 0.42f, 0.58f},
                       {0.68f, 0.66f, 0.64f, 0.0f}},
       .image = "smoke",
       .alpha = 0.94f,
       .random_angle = true,
       .height = 3.6f * sc,
       .cull_margin = 2600.0f},
      {.base_count = 5.0,
       .min_count = 2,
       .lifetime = 1.4f,
       .prewarm = 0.7f,
       .sphere = std::max(1.0f, 0.35f * r),
       .spread = 48.0f,
       .acceleration = {0.0f, 9.0f, 0.0f},
       .speed_min = 8.0f * sc,
       .speed_max = 24.0f * sc,
       .scale_min = 1.0f,
       .scale_max = 2.4f,
       .ramp_offsets = {0.0f, 0.5f, 1.0f},
       .ramp_colors = {{1.0f, 0.82f, 0.48f, 1.0f}, {1.0f, 0.45f, 0.14f, 0.72f}, {0.36f, 0.09f, 0.02f, 0.0f}},
       .image = "spark",
       .additive = true,
       .height = 2.4f * sc,
       .cull_margin = 1400.0f}};
  // The range grows with the radius between 70 and 150: radius 10 gives 84, and the upper limit is
  // reached at a little over 30. The energy clamps intensity to 0.5 to 1.3, narrower than the
  // clamp used for particle counts.
  const BlazeLight light{.height = 3.6f * sc,
                         .color = {1.0f, 0.55f, 0.24f},
                         .energy = (big ? 8.3 : 5.5) * std::clamp(intensity, 0.5, 1.3) * light_boost_,
                         .range = static_cast<float>(std::clamp(52.0 + 3.2 * radius, 70.0, 150.0)),
                         .attenuation = 1.15f};
  // The expiry is an absolute moment on the time_ clock, not a remaining duration.
  _spawn_blaze(burn_nodes_, MAX_BURNS, point_of(at), "BuildingFire", layers, q, light, time_ + duration, key);
}

// Shared by building fires and wrecks: makes a holder node, hangs the particle layers and a light
// under it, and appends a record to the given list. The list stays in spawn order, which is what
// makes its front the oldest entry.
void Vfx::_spawn_blaze(std::vector<Burn>& list, std::size_t cap, const glm::dvec3& pos, std::string name,
                       std::span<const LoopingEmitter> layers, double quality, const BlazeLight& light,
                       double expire, std::string_view key) {
  // At the cap the oldest blaze makes room for the new one. Its node is freed before the record
  // goes, because the record holds the pointer needed to free it.
  if (list.size() >= cap) {
    _free_now(list.front().n);
    list.erase(list.begin());
  }
  Node3D* holder = _holder(pos, std::move(name));
  _add_layers(*holder, layers, quality);
  auto made = std::make_unique<PointLight3D>();
  made->position = {0.0f, light.height, 0.0f};
  made->color = light.color;
  made->energy = static_cast<float>(light.energy);
  made->range = light.range;
  made->attenuation = light.attenuation;
  PointLight3D* lit = holder->add_child(std::move(made));
  // The base energy is stored next to the light, so it stays known even if the light's own energy
  // is changed. Keys are not checked for duplicates, so several entries may share one.
  list.push_back({holder, expire, std::string(key), lit, light.energy});
}

// Removes every fire with this key, not just the first, as one key may have been used for several
// spawns. An empty key is ignored; otherwise it would put out all fires that were started without
// a key.
void Vfx::stop_building_burn(std::string_view key) {
  if (key.empty()) return;
  // Runs from the back so that an erase shifts only entries already visited. The test reads i
  // before lowering it, which lets the unsigned index end cleanly at zero.
  for (std::size_t i = burn_nodes_.size(); i-- > 0;) {
    if (burn_nodes_[i].key != key) continue;
    _free_now(burn_nodes_[i].n);
    burn_nodes_.erase(burn_nodes_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Layers a flash, scattered dust bursts, debris, smoke, fire, a ring, a light, two decals and a
// lingering ground cloud. Radius sets the overall scale through sz, while height mostly lifts the
// emission points, with a cap for smoke and fire.
void Vfx::spawn_building_collapse(const MarkPoint& at, double radius, double height, int building) {
  const glm::dvec3 pos = point_of(at);
  const double sz = std::clamp(radius / 9.0, 0.85, 3.1);
  // The same building always falls in the same pattern.
  Rng pattern(static_cast<std::uint64_t>(4242 + static_cast<std::int64_t>(building) * 977));
  // Seeded from the building number alone: building 3 gives 4242 + 3 * 977 = 7173. Each call
  // advances the sequence, so adding, removing or reordering draws changes the pattern of the dust
  // and the place of the crater below.
  const auto draw = [&pattern] { return static_cast<double>(pattern.randf()); };
  _spawn_sprite(pos + glm::dvec3(0.0, 5.0 * sz, 0.0), 72.0 * sz, {1.0f, 0.86f, 0.64f}, 0.16, "flash", 1.55);
  // The clamp on sz keeps this between 7 and 14; a radius of 18 gives sz = 2 and 11 bursts.
  const int bursts = 5 + static_cast<int>(std::floor(3.0 * sz));
  for (int i = 0; i < bursts; ++i) {
    // The four draws are separate statements because C++ leaves the order of evaluating function
    // arguments open, and a different order would give another pattern. The lift runs from 0.5 up
    // to 3 + 0.05 * height, so up to 5 for a height of 40.
    const double angle = draw() * kTwoPi;
    const double distance = draw() * 0.9 * radius;
    const double lift = 0.5 + draw() * (3.0 + 0.05 * height - 0.5);
    const double jitter = draw();
    // All bursts draw on the one dust pool. Once it is at its cap with no idle emitter, _get_p
    // restarts the emitter at its front, which cuts an earlier burst short.
    _emit(EmitterKind::Dust, pos + glm::dvec3(std::cos(angle) * distance, lift, std::sin(angle) * distance),
          std::clamp(0.85 + 0.42 * sz + 0.35 * jitter, 0.8, 2.5));
  }
  _emit(EmitterKind::Debris, pos + glm::dvec3(0.0, 4.0 + 0.06 * height, 0.0),
        std::clamp(1.25 + 0.45 * sz, 1.2, 2.8));
  _emit(EmitterKind::Debris, pos + glm::dvec3(0.35 * radius, 3.0, -0.22 * radius),
        std::clamp(1.1 + 0.35 * sz, 1.1, 2.4));
  _emit(EmitterKind::Smoke, pos + glm::dvec3(0.0, 8.0 + std::min(0.12 * height, 26.0), 0.0),
        std::clamp(1.0 + 0.42 * sz, 1.0, 2.2));
  _emit(EmitterKind::Fire, pos + glm::dvec3(0.0, 4.0 + std::min(0.05 * height, 12.0), 0.0),
        std::clamp(0.8 + 0.35 * sz, 0.8, 1.9));
  _spawn_ring(pos + glm::dvec3(0.0, 1.2, 0.0), 145.0 * sz, 0.55);
  _spawn_light(pos + glm::dvec3(0.0, 12.0 * sz, 0.0), {1.0f, 0.56f, 0.26f}, 8.5 * sz, 165.0 * sz, 0.44);
  _spawn_decal(pos, std::clamp(1.55 * sz, 1.2, 3.0), "scorch");
  // Moves the crater off centre by up to 0.55 of the radius on each axis, so it does not sit
  // exactly on the scorch mark. These draws follow the loop's, so their values also depend on the
  // number of bursts.
  const double dx = (draw() * 2.0 - 1.0) * 0.55 * radius;
  const double dz = (draw() * 2.0 - 1.0) * 0.55 * radius;
  _spawn_decal(pos + glm::dvec3(dx, 0.0, dz), std::clamp(1.05 * sz, 0.9, 2.1), "crater");
  // The cloud reaches a little past the building's radius, and a height of 30 or more selects the
  // larger particles.
  _spawn_ground_cloud(pos, 1.1 * radius, 5.5, height >= 30.0);
  _shake(pos, 2000.0, 0.6 * sz, 0.95, _shake_quality(), 0.62, 0.025);
}

// Sizes everything from the radius, with the big flag affecting particle scale but not the spread.
// A radius of 20 gives the smoke layer a sphere of 13.6 and particles of 5.6 to 12.4 when big, or
// 4.48 to 9.92 when not.
void Vfx::_spawn_ground_cloud(const glm::dvec3& pos, double radius, double dur, bool big) {
  const auto b = static_cast<float>(big ? 1.0 : 0.8);
  const auto r = static_cast<float>(radius);
  const CloudLook look{.prewarm = 2.2f,
                       .spread = 78.0f,
                       .rise = 1.6f,
                       .speed_max = 8.0f,
                       .scale_curve = {{0.0f, 0.32f}, {0.35f, 1.0f}, {1.0f, 1.45f}},
                       .cull_margin = 2400.0f};
  // Positional values again, in the order of CloudLayer's members. The thicker brown smoke lies
  // low, and the paler, shorter-lived dust layer starts 2.5 units higher.
  const CloudLayer layers[] = {
      {20.0,
       4.6f,
       0.68f * r,
       0.28f * b * r,
       0.62f * b * r,
       "smoke",
       1.0f,
       {0.0f, 0.16f, 0.55f, 1.0f},
       {{0.62f, 0.57f, 0.51f, 0.0f},
        {0.6f, 0.55f, 0.49f, 0.78f},
        {0.66f, 0.61f, 0.55f, 0.52f},
        {0.78f, 0.74f, 0.69f, 0.0f}}},
      {12.0,
       3.6f,
       0.5f * r,
       0.2f * b * r,
       0.46f * b * r,
       "dust",
       3.5f,
       {0.0f, 0.25f, 1.0f},
       {{0.68f, 0.66f, 0.62f, 0.0f}, {0.68f, 0.66f, 0.62f, 0.36f}, {0.72f, 0.7f, 0.66f, 0.0f}}}};
  _spawn_cloud(pos, "GroundCloud", look, layers, dur);
}

// A smaller fixed-length blaze that goes into wreck_nodes_ with its own cap, so wrecks and
// building fires do not push each other out. Size scales the flames, smoke, heights and light
// range, but leaves particle speeds and spark size alone.
void Vfx::spawn_wreck(const MarkPoint& at, double size) {
  const glm::dvec3 pos = point_of(at);
  const auto sz = static_cast<float>(std::clamp(size, 0.6, 2.0));
  // Flames and smoke accelerate upward, while the strong negative acceleration of the sparks makes
  // them arc back to the ground.
  const LoopingEmitter layers[] = {
      {.base_count = 10.0,
       .min_count = 3,
       .lifetime = 1.1f,
       .prewarm = 1.2f,
       .spread = 28.0f,
       .acceleration = {0.0f, 26.0f, 0.0f},
       .speed_min = 8.0f,
       .speed_max = 24.0f,
       .scale_min = 4.0f * sz,
       .scale_max = 9.0f * sz,
       .scale_curve = {{0.0f, 0.45f}, {0.3f, 1.0f}, {1.0f, 0.15f}},
       .ramp_offsets = {0.0f, 0.3f, 0.65f, 1.0f},
       .ramp_colors = {{1.0f, 0.88f, 0.55f, 0.0f},
                       {1.0f, 0.62f, 0.22f, 0.85f},
                       {0.8f, 0.24f, 0.06f, 0.5f},
                       {0.2f, 0.04f, 0.0f, 0.0f}},
       .image = "fire",
       .additive = true,
       .height = 3.0f * sz,
       .cull_margin = 1500.0f},
      {.base_count = 12.0,
       .min_count = 4,
       .lifetime = 4.2f,
       .prewarm = 2.2f,
       .spread = 18.0f,
       .acceleration = {0.0f, 5.0f, 0.0f},
       .speed_min = 6.0f,
       .speed_max = 17.0f,
       .scale_min = 5.0f * sz,
       .scale_max = 13.0f * sz,
       .scale_curve = {{0.0f, 0.3f}, {0.35f, 1.0f}, {1.0f, 2.0f}},
       .ramp_offsets = {0.0f, 0.12f, 0.5f, 1.0f},
       .ramp_colors = {{0.16f, 0.15f, 0.14f, 0.0f},
                       {0.15f, 0.14f, 0.13f, 0.78f},
                       {0.25f, 0.24f, 0.23f, 0.5f},
                       {0.42f, 0.41f, 0.4f, 0.0f}},
       .image = "smoke",
       .alpha = 0.9f,
       .random_angle = true,
       .height = 4.0f * sz,
       .cull_margin = 1500.0f},
      {.base_count = 6.0,
       .min_count = 2,
       .lifetime = 0.9f,
       .prewarm = 0.5f,
       .spread = 55.0f,
       .acceleration = {0.0f, -70.0f, 0.0f},
       .speed_min = 6.0f,
       .speed_max = 22.0f,
       .scale_min = 0.8f,
       .scale_max = 2.2f,
       .ramp_offsets = {0.0f, 0.5f, 1.0f},
       .ramp_colors = {{1.0f, 0.8f, 0.45f, 1.0f}, {1.0f, 0.45f, 0.14f, 0.7f}, {0.4f, 0.1f, 0.02f, 0.0f}},
       .image = "spark",
       .additive = true,
       .height = 4.0f * sz,
       .cull_margin = 1500.0f}};
  const BlazeLight light{.height = 2.8f * sz,
                         .color = {1.0f, 0.56f, 0.26f},
                         .energy = 4.2 * light_boost_,
                         .range = 70.0f + 34.0f * sz,
                         .attenuation = 1.1f};
  // Expires 28 units of time_ from now. The empty key does no harm here, since stop_building_burn
  // searches burn_nodes_ and not this list.
  _spawn_blaze(wreck_nodes_, MAX_WRECKS, pos, "Wreck", layers, p_scale_, light, time_ + 28.0, "");
  // The scorch belongs to the decal ring, not to the wreck's holder, so it is not freed together
  // with the wreck.
  _spawn_decal(pos, 1.2 * sz, "scorch");
}

}  // namespace quarn
