// The effects of fighting: explosions, muzzle flashes, hits, countermeasures, missile exhaust, hanging
// illumination flares and smoke screens.
#include <algorithm>
#include <cmath>

#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "world/vfx.h"

namespace quarn {
namespace {

glm::dvec3 point_of(const MarkPoint& p) {
  return {p.x, p.y, p.z};
}

// Decides in spawn_muzzle between the large flash with two lights and the small one. An autocannon
// is not on the list, so it takes the small branch although muzzle_size gives it more than the
// default.
bool is_heavy_weapon(std::string_view kind) {
  return kind == "cannon" || kind == "arty" || kind == "rocket" || kind == "atgm" || kind == "aa";
}

// Scale factor for the whole muzzle effect. A kind that is not listed, "mg" among them, falls
// through to 0.8.
double muzzle_size(std::string_view kind) {
  if (kind == "cannon") return 1.8;
  if (kind == "arty") return 2.2;
  if (kind == "autocannon") return 1.1;
  if (kind == "rocket" || kind == "atgm" || kind == "aa") return 1.35;
  return 0.8;
}

}  // namespace

// Builds one blast from pooled primitives, with offsets, sizes and light all scaled by the clamped
// size. A size of 5 is cut to 3, so its flash sits 9 units above the point and starts 144 units
// wide before the boost factor.
void Vfx::spawn_explosion(double x, double y, double z, double size, std::string_view kind) {
  const glm::dvec3 pos{x, y, z};
  const double sz = std::clamp(size, 0.5, 3.0);
  // Takes 35% of the light boost above 1, so a boost of 2 widens the flash by 1.35. It goes into
  // the sprite alone, because _spawn_light applies light_boost_ itself.
  const double f = 1.0 + (light_boost_ - 1.0) * 0.35;
  const glm::dvec3 up{0.0, 1.0, 0.0};
  _spawn_sprite(pos + up * (3.0 * sz), 48.0 * sz * f, {1.0f, 0.88f, 0.62f}, 0.14, "flash", 1.55);
  _emit(EmitterKind::Fire, pos + up * (3.0 * sz), sz);
  _emit(EmitterKind::Smoke, pos + up * (7.0 * sz), sz);
  _emit(EmitterKind::Sparks, pos + up * (3.0 * sz), sz);
  // Water throws up spray and gets neither debris nor a shock ring; every other kind, "air"
  // included, gets both.
  if (kind == "water") {
    _emit(EmitterKind::Water, pos + up * 2.0, sz);
  } else {
    _emit(EmitterKind::Debris, pos + up * 2.0, sz);
    _spawn_ring(pos, 90.0 * sz, 0.42);
  }
  _spawn_light(pos + up * (12.0 * sz), {1.0f, 0.62f, 0.3f}, 10.0 * sz, 140.0 * sz, 0.3);
  // An air burst still marks the ground, since _spawn_decal takes its height from the terrain, but
  // with a smaller scorch and no crater whatever its size. Water is left unmarked. Other kinds
  // change from scorch to crater at a size of 1.25.
  if (kind == "air") {
    _spawn_decal(pos, 0.8 * sz, "scorch");
  } else if (kind != "water") {
    _spawn_decal(pos, sz, sz >= 1.25 ? "crater" : "scorch");
  }
  _shake(pos, 1700.0, 0.62 * sz, 0.8, _shake_quality(), 0.36, 0.02);
}

// Places the flash ahead of the muzzle along the line to the aim point. For a cannon, with a scale
// of 1.8, that is 4.5 units forward, and the puff goes another 3.6 units out.
void Vfx::spawn_muzzle(const MarkPoint& muzzle, const MarkPoint& aim, std::string_view weapon_kind) {
  const glm::dvec3 pos = point_of(muzzle);
  glm::dvec3 dir = point_of(aim) - pos;
  const double length = glm::length(dir);
  // An aim point less than one unit away gives no dependable direction and could mean dividing by
  // zero, so +z stands in.
  dir = length < 1.0 ? glm::dvec3(0.0, 0.0, 1.0) : dir / length;
  const double sz = muzzle_size(weapon_kind);
  const glm::dvec3 mp = pos + dir * (2.5 * sz);
  const double f = 1.0 + (light_boost_ - 1.0) * 0.55;
  _spawn_sprite(mp, 15.0 * sz * f, {1.0f, 0.84f, 0.48f}, 0.06, "muzzle", 1.35);
  if (is_heavy_weapon(weapon_kind)) {
    _emit(EmitterKind::Puff, mp + dir * (2.0 * sz), 0.8 * sz);
    _spawn_sprite(mp, 26.0 * sz * f, {1.0f, 0.9f, 0.68f}, 0.055, "flash", 1.5);
    _spawn_light(mp, {1.0f, 0.72f, 0.4f}, 5.6 * sz, 72.0 * sz, 0.095);
    _spawn_light(mp + dir * (4.0 * sz), {1.0f, 0.55f, 0.28f}, 2.1 * sz, 32.0 * sz, 0.075);
    // These kinds get a third, wider and longer sprite on top of the heavy flash; "cannon" and
    // "aa" stop at two.
    if (weapon_kind == "arty" || weapon_kind == "rocket" || weapon_kind == "atgm") {
      _spawn_sprite(mp, 34.0 * sz * f, {1.0f, 0.8f, 0.46f}, 0.1, "flash", 1.5);
    }
  } else {
    _spawn_light(mp, {1.0f, 0.74f, 0.42f}, 1.7 * sz, 32.0 * sz, 0.06);
  }
  if (weapon_kind == "mg" || weapon_kind == "autocannon") _emit(EmitterKind::Sparks, mp, 0.28 * sz);
}

// The surface picks the mix: sparks for metal, spray and a bluish flash for water, and dust with
// debris for any other name, so an unknown surface is treated as ground. Size is held to 0.5 to
// 1.8, a lower ceiling than for explosions.
void Vfx::spawn_impact(const MarkPoint& at, std::string_view surface, double size) {
  const glm::dvec3 pos = point_of(at);
  const double sz = std::clamp(size, 0.5, 1.8);
  if (surface == "metal") {
    _spawn_sprite(pos, 11.0 * sz, {1.0f, 0.86f, 0.58f}, 0.075, "flash", 1.3);
    _emit(EmitterKind::Sparks, pos, sz);
    _emit(EmitterKind::Puff, pos, 0.55 * sz);
    _spawn_light(pos, {1.0f, 0.8f, 0.5f}, 1.8 * sz, 36.0 * sz, 0.07);
  } else if (surface == "water") {
    _emit(EmitterKind::Water, pos, sz);
    _spawn_sprite(pos, 16.0 * sz, {0.86f, 0.94f, 1.0f}, 0.1, "flash", 1.4);
    _spawn_light(pos, {0.8f, 0.9f, 1.0f}, 1.0 * sz, 30.0 * sz, 0.07);
  } else {
    _spawn_sprite(pos, 9.0 * sz, {1.0f, 0.82f, 0.56f}, 0.07, "flash", 1.3);
    _emit(EmitterKind::Dust, pos, sz);
    _emit(EmitterKind::Debris, pos, 0.8 * sz);
    _emit(EmitterKind::Puff, pos, 0.65 * sz);
    _spawn_light(pos, {1.0f, 0.68f, 0.38f}, 0.9 * sz, 26.0 * sz, 0.06);
  }
}

// Sets up its sparks by hand instead of through _emit, which would derive the scale from the
// preset. The emitter still comes from the shared pool, so _get_p may hand over one that is still
// running when the pool is full.
void Vfx::spawn_flare(const MarkPoint& at) {
  const glm::dvec3 pos = point_of(at);
  _spawn_sprite(pos, 16.0, {1.0f, 0.86f, 0.55f}, 0.55, "flare", 1.7);
  _spawn_light(pos, {1.0f, 0.72f, 0.35f}, 4.0, 90.0, 0.35);
  // Sparks of a size of their own, not scaled from the preset.
  CpuParticles3D& sparks = *_get_p(EmitterKind::Sparks);
  sparks.position = glm::vec3(pos);
  sparks.scale_min = 1.6f;
  sparks.scale_max = 4.4f;
  sparks.initial_velocity_min = 20.0f;
  sparks.initial_velocity_max = 70.0f;
  // Stop and restart come after the fields are set, in the same order as in _emit, so that the
  // burst begins with the new position, scale and speed.
  sparks.set_emitting(false);
  sparks.restart();
  _emit(EmitterKind::Puff, pos, 0.5);
}

// Made of a pale sprite, a puff and a little dust, with no light and no sparks, unlike
// spawn_flare.
void Vfx::spawn_chaff(const MarkPoint& at) {
  const glm::dvec3 pos = point_of(at);
  _spawn_sprite(pos, 9.0, {0.86f, 0.9f, 0.96f}, 0.45, "flash", 1.5);
  _emit(EmitterKind::Puff, pos, 0.7);
  _emit(EmitterKind::Dust, pos, 0.35);
}

// One call leaves one puff and one very short sprite at a single point, so a continuous trail
// takes repeated calls along the path.
void Vfx::spawn_missile_trail(const MarkPoint& at, std::string_view kind) {
  const glm::dvec3 pos = point_of(at);
  _emit(EmitterKind::Puff, pos, 0.36);
  if (kind == "arm") {
    _spawn_sprite(pos, 6.0, {1.0f, 0.55f, 0.3f}, 0.08, "flare", 1.2);
  } else {
    _spawn_sprite(pos, 5.0, {1.0f, 0.7f, 0.32f}, 0.07, "flare", 1.25);
  }
}

// Hangs a lasting light with two glowing quads over the ground and records them in illum_flares_.
// The height grows with the radius within limits: r = 300 gives 165 units above the terrain, while
// anything under about 273 stays at 150. The light then reaches 1100 units, as three times 300 is
// less than that floor.
void Vfx::spawn_illum_flare(double x, double z, double r, double duration) {
  const glm::dvec3 pos{x, _ground_y(x, z) + std::clamp(0.55 * r, 150.0, 260.0), z};
  IllumFlare flare;
  Node3D* holder = _holder(pos, "IllumFlare");
  flare.node = holder;
  auto light = std::make_unique<PointLight3D>();
  light->color = {1.0f, 0.9f, 0.74f};
  light->energy = static_cast<float>(17.0 * light_boost_);
  light->range = static_cast<float>(std::max(3.0 * r, 1100.0));
  light->attenuation = 0.75f;
  flare.light = holder->add_child(std::move(light));
  // Made afresh instead of taken from the _mat cache, so a change to this flare's material touches
  // no other effect. Both quads below share it.
  flare.mat = Material::make_unshaded(BlendMode::Additive);
  flare.mat->cull = CullMode::Disabled;
  flare.mat->depth_write = false;
  flare.mat->ambient_light = false;
  flare.mat->receive_shadows = false;
  flare.mat->billboard = true;
  flare.mat->albedo_texture = _tex("flare");
  flare.mat->albedo = {1.0f, 0.92f, 0.72f, 1.0f};
  if (!quad_) quad_ = make_quad_mesh();
  for (const float size : {46.0f, 16.0f}) {
    auto glow = std::make_unique<MeshInstance3D>();
    glow->mesh = quad_;
    glow->material_override = flare.mat;
    glow->cast_shadow = false;
    glow->scale = glm::vec3(size);
    MeshInstance3D* added = holder->add_child(std::move(glow));
    // Keeps the first quad, the 46-unit one, as the star. Swapping the two sizes would change
    // which quad the record points to.
    if (!flare.star) flare.star = added;
  }
  _spawn_sprite(pos, 95.0, {1.0f, 0.94f, 0.8f}, 0.32, "flash", 1.5);
  _emit(EmitterKind::Puff, pos + glm::dvec3(0.0, 4.0, 0.0), 0.8);
  _emit(EmitterKind::Sparks, pos, 1.2);
  _shake(pos, 2600.0, 0.22, 0.22, 1.0, 0.3, 0.02);
  // The record keeps plain pointers to nodes that the holder owns, so moving it into the list
  // leaves them valid. The base value repeats the light's starting energy, and the duration is at
  // least 3.
  flare.pos = pos;
  flare.dur = std::max(3.0, duration);
  flare.base = 17.0 * light_boost_;
  illum_flares_.push_back(std::move(flare));
}

// Both layers scale with r: the emission sphere directly, the particle size through r / 380. With
// r = 190 the first layer has a sphere of 104.5 and particles of 32.5 to 67.5.
void Vfx::spawn_smoke_cloud(double x, double z, double r, double duration) {
  const auto grow = static_cast<float>(r / 380.0);
  const CloudLook look{.prewarm = 2.5f,
                       .spread = 80.0f,
                       .rise = 1.5f,
                       .speed_max = 9.0f,
                       .scale_curve = {{0.0f, 0.35f}, {0.35f, 1.0f}, {1.0f, 1.4f}},
                       .cull_margin = 3000.0f};
  // The values are positional, so their order must follow the members of CloudLayer. The casts are
  // needed because braces reject narrowing a run-time double to float. Each layer needs as many
  // ramp colours as ramp offsets.
  const CloudLayer layers[] = {
      {26.0,
       5.5f,
       static_cast<float>(0.55 * r),
       65.0f * grow,
       135.0f * grow,
       "smoke",
       26.0f,
       {0.0f, 0.2f, 0.6f, 1.0f},
       {{0.42f, 0.42f, 0.44f, 0.0f},
        {0.4f, 0.4f, 0.43f, 0.62f},
        {0.48f, 0.49f, 0.52f, 0.42f},
        {0.58f, 0.6f, 0.63f, 0.0f}}},
      {16.0,
       5.5f,
       static_cast<float>(0.4 * r),
       48.0f * grow,
       95.0f * grow,
       "smoke",
       34.0f,
       {0.0f, 0.25f, 1.0f},
       {{0.62f, 0.63f, 0.66f, 0.0f}, {0.62f, 0.64f, 0.68f, 0.32f}, {0.66f, 0.68f, 0.72f, 0.0f}}}};
  _spawn_cloud({x, _ground_y(x, z), z}, "SmokeScreen", look, layers, duration);
}

}  // namespace quarn
