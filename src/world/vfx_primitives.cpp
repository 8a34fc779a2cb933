// The pooled primitives every effect is made of: particle bursts, flash sprites, shock rings, short
// lights, ground decals and tracers.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/texture.h"
#include "world/vfx.h"

namespace quarn {
namespace {

// Equals pi / 2 radians, that is 90 degrees: the angle that tips an upright quad flat onto the
// ground.
constexpr float kHalfTurn = 1.5707963f;

// An unshaded effect material: both faces, no depth writes, no ambient light, no received shadows.
std::shared_ptr<Material> effect_material(BlendMode blend) {
  // Returns a new material on each call, so callers may go on changing it. Those that want sharing
  // put it in mat_cache_ or keep it in a batch.
  auto material = Material::make_unshaded(blend);
  material->cull = CullMode::Disabled;
  material->depth_write = false;
  material->ambient_light = false;
  material->receive_shadows = false;
  return material;
}

}  // namespace

// Loads each image once and hands out shared ownership from the cache. Since failed loads are
// cached too, a missing file is not looked for on disk again at every spawn.
std::shared_ptr<Texture> Vfx::_tex(std::string_view name) {
  const auto found = tex_cache_.find(name);
  if (found != tex_cache_.end()) return found->second;
  // A missing image is kept as missing: its materials draw untextured.
  auto texture = Texture::load(data_path("assets/vfx/" + std::string(name) + ".png"));
  tex_cache_.emplace(std::string(name), texture);
  return texture;
}

// The key holds every argument that shapes the material, so a new parameter must be added to it or
// two different materials would share one entry. The result is shared between emitters: changing
// it after the call changes all of them.
std::shared_ptr<Material> Vfx::_mat(std::string_view tex_name, bool additive, float alpha, bool billboard) {
  const std::string key = fmt::format("{}|{}|{}|{}", tex_name, additive, alpha, billboard);
  const auto found = mat_cache_.find(key);
  if (found != mat_cache_.end()) return found->second;
  auto material = effect_material(additive ? BlendMode::Additive : BlendMode::Alpha);
  material->albedo_texture = _tex(tex_name);
  material->albedo = {1.0f, 1.0f, 1.0f, alpha};
  material->billboard = billboard;
  mat_cache_.emplace(key, material);
  return material;
}

std::shared_ptr<Material> Vfx::_decal_mat(std::string_view tex_name) {
  // Lives in the same cache as _mat's entries. The prefix, and the absence of the bars that _mat
  // puts in its keys, keep the two kinds of key apart.
  const std::string key = "decal_" + std::string(tex_name);
  const auto found = mat_cache_.find(key);
  if (found != mat_cache_.end()) return found->second;
  auto material = effect_material(BlendMode::Alpha);
  material->albedo_texture = _tex(tex_name);
  material->albedo =
      tex_name == "scorch" ? glm::vec4(0.85f, 0.82f, 0.78f, 0.92f) : glm::vec4(0.95f, 0.9f, 0.85f, 0.95f);
  material->fog = false;
  material->render_priority = 1;
  mat_cache_.emplace(key, material);
  return material;
}

// Serves both the one-shot presets and the looping layers, which share these field names. It fills
// in what they have in common; gravity, placement and starting are left to the caller. The
// template can be defined here because both its uses, _new_emitter and _add_layers, are in this
// file.
template <typename Spec>
std::unique_ptr<CpuParticles3D> Vfx::_emitter_of(const Spec& spec, double quality) {
  auto e = std::make_unique<CpuParticles3D>();
  // Every emitter gets its own seed from the shared generator, so layers built from similar values
  // do not move in step. Each emitter made therefore advances rng_ by one draw.
  e->seed(rng_.next_u32());
  // The particle count is fixed here, when the emitter is made. _emit does not touch it, so pooled
  // emitters keep the count that matched p_scale_ at their creation.
  e->amount = scaled_count(spec.base_count, spec.min_count, quality);
  e->lifetime = spec.lifetime;
  e->randomness = spec.randomness;
  e->lifetime_randomness = spec.lifetime_randomness;
  e->direction = {0.0f, 1.0f, 0.0f};
  e->spread = spec.spread;
  e->initial_velocity_min = spec.speed_min;
  e->initial_velocity_max = spec.speed_max;
  e->scale_min = spec.scale_min;
  e->scale_max = spec.scale_max;
  e->scale_curve = Curve(spec.scale_curve);
  e->color_ramp = ColorRamp(spec.ramp_offsets, spec.ramp_colors);
  if (spec.random_angle) e->angle_max = 360.0f;
  e->material_override = _mat(spec.image, spec.additive, spec.alpha);
  e->cast_shadow = false;
  return e;
}

// Builds a pooled burst emitter from its preset. It is not started here; that happens when the
// borrower calls restart. The child list owns it, and the pool stores the bare pointer that is
// returned.
CpuParticles3D* Vfx::_new_emitter(EmitterKind kind) {
  const EmitterPreset& preset = emitter_preset(kind);
  std::unique_ptr<CpuParticles3D> e = _emitter_of(preset, p_scale_);
  e->one_shot = true;
  e->explosiveness = preset.explosiveness;
  e->gravity = {0.0f, preset.acceleration, 0.0f};
  // A symmetric range, so particles may turn either way.
  e->angular_velocity_min = -preset.spin;
  e->angular_velocity_max = preset.spin;
  e->extra_cull_margin = 4000.0f;
  return add_child(std::move(e));
}

// Tries an idle emitter first, then a new one while the pool is below its cap, and at last takes a
// running one from the front. The caller gets it with whatever its previous use left in it, so it
// must set the fields it depends on and then restart it.
CpuParticles3D* Vfx::_get_p(EmitterKind kind) {
  std::vector<CpuParticles3D*>& pool = pools_[static_cast<std::size_t>(kind)];
  for (CpuParticles3D* emitter : pool) {
    if (!emitter->is_emitting()) return emitter;
  }
  if (pool.size() < emitter_preset(kind).pool_cap) {
    pool.push_back(_new_emitter(kind));
    return pool.back();
  }
  // Forced reuse cycles through the pool in order.
  CpuParticles3D* first = pool.front();
  // Moving the emitter to the back makes the next forced reuse take a different one, which spreads
  // the interruptions. Only pointers move; the node itself stays where it is.
  pool.erase(pool.begin());
  pool.push_back(first);
  return first;
}

// Fires one burst at a world position. Scale is worked out from the preset and not from the
// emitter's present values, otherwise repeated reuse would multiply the sizes together.
void Vfx::_emit(EmitterKind kind, const glm::dvec3& pos, double size) {
  const EmitterPreset& preset = emitter_preset(kind);
  CpuParticles3D& e = *_get_p(kind);
  e.position = glm::vec3(pos);
  const auto s = static_cast<float>(size);
  e.scale_min = preset.scale_min * s;
  e.scale_max = preset.scale_max * s;
  // Speed and lifetime follow the burst size only for presets that ask for it. With the lifetime
  // flag, a size of 2 gives 2.6 + 2.2 = 4.8.
  if (preset.burst_scales_speed) {
    e.initial_velocity_min = preset.speed_min * s;
    e.initial_velocity_max = preset.speed_max * s;
  }
  if (preset.burst_sets_lifetime) e.lifetime = 2.6f + 1.1f * s;
  // Restart comes last, once position and ranges are set, and the stop before it ends whatever run
  // a reused emitter was still in.
  e.set_emitting(false);
  e.restart();
}

// Makes an empty node at a world position for a long-lived effect to hang its parts on. The scene
// owns it; the caller keeps the pointer to free it later.
Node3D* Vfx::_holder(const glm::dvec3& pos, std::string name) {
  auto made = std::make_unique<Node3D>(std::move(name));
  made->position = glm::vec3(pos);
  return add_child(std::move(made));
}

// Adds one continuously running emitter per layer. Positions are relative to the holder, so
// spec.height is a height above the effect's origin. The quality argument scales the particle
// counts and is the only place where it enters.
void Vfx::_add_layers(Node3D& holder, std::span<const LoopingEmitter> layers, double quality) {
  for (const LoopingEmitter& spec : layers) {
    std::unique_ptr<CpuParticles3D> e = _emitter_of(spec, quality);
    e->preprocess = spec.prewarm;
    e->emission_sphere_radius = spec.sphere;
    e->gravity = spec.acceleration;
    e->extra_cull_margin = spec.cull_margin;
    e->position = {0.0f, spec.height, 0.0f};
    // Started after every field is set, the prewarm value included, so that the layer begins with
    // its complete settings.
    e->set_emitting(true);
    holder.add_child(std::move(e));
  }
}

// Gives each batch a MultiMesh of its own, so clearing one batch leaves the others alone, while
// the mesh itself may be shared.
MultiMeshInstance3D* Vfx::_batch(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material,
                                 std::string name) {
  auto made = std::make_unique<MultiMeshInstance3D>(std::move(name));
  made->multimesh = std::make_shared<MultiMesh>();
  made->multimesh->mesh = mesh;
  made->material_override = std::move(material);
  made->cast_shadow = false;
  return add_child(std::move(made));
}

// Finds or creates the batch for an image and returns its index. An index is used because the
// vector may reallocate as it grows, and entries are only appended here. Sprite and decal indices
// refer to different vectors and must not be mixed.
std::size_t Vfx::_image_batch(std::string_view image, bool decal) {
  std::vector<ImageBatch>& batches = decal ? decal_batches_ : sprite_batches_;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    if (batches[i].image == image) return i;
  }
  if (!quad_) quad_ = make_quad_mesh();
  // Decals take the cached decal material. Sprites get a new additive one for each image, finished
  // just below.
  std::shared_ptr<Material> material = decal ? _decal_mat(image) : effect_material(BlendMode::Additive);
  if (!decal) {
    material->billboard = true;
    material->fog = false;
    material->albedo_texture = _tex(image);
  }
  batches.push_back(
      {std::string(image),
       _batch(quad_, std::move(material), std::string(decal ? "Decals_" : "Sprites_") + std::string(image))});
  return batches.size() - 1;
}

// Returns null until a sprite with this image has been spawned, as batches are created on first
// use. The pointer is borrowed from the batch node.
const MultiMesh* Vfx::sprite_batch(std::string_view image) const {
  for (const ImageBatch& batch : sprite_batches_) {
    if (batch.image == image) return batch.node->multimesh.get();
  }
  return nullptr;
}

const MultiMesh* Vfx::decal_batch(std::string_view image) const {
  for (const ImageBatch& batch : decal_batches_) {
    if (batch.image == image) return batch.node->multimesh.get();
  }
  return nullptr;
}

// Rebuilds every sprite batch from active_sprites_, so the list is the single source and nothing
// has to be removed from a batch by hand. Batches whose sprites are gone end up empty.
void Vfx::_draw_sprites() {
  for (std::size_t b = 0; b < sprite_batches_.size(); ++b) {
    MultiMesh& batch = *sprite_batches_[b].node->multimesh;
    batch.clear_instances();
    for (const Sprite& s : active_sprites_) {
      if (s.batch != b) continue;
      const glm::mat4 placed = glm::translate(glm::mat4(1.0f), s.pos);
      batch.add_instance(glm::scale(placed, glm::vec3(static_cast<float>(s.size))),
                         glm::vec4(s.col, s.alpha));
    }
  }
}

// Does nothing before the first ring, because _spawn_ring creates the batch on demand.
void Vfx::_draw_rings() {
  if (!ring_batch_) return;
  MultiMesh& batch = *ring_batch_->multimesh;
  batch.clear_instances();
  for (const Ring& r : active_rings_) {
    // Flat on the ground: the quad's face turned up.
    glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), r.pos), -kHalfTurn, glm::vec3(1, 0, 0));
    // The matrices apply from right to left: scale in the quad's own plane, tip it flat, then move
    // it into place. The quad's z needs no scaling, as it has no thickness.
    const auto size = static_cast<float>(r.size);
    batch.add_instance(glm::scale(placed, glm::vec3(size, size, 1.0f)), {1.0f, 0.9f, 0.75f, r.alpha});
  }
}

void Vfx::_draw_decals() {
  for (std::size_t b = 0; b < decal_batches_.size(); ++b) {
    MultiMesh& batch = *decal_batches_[b].node->multimesh;
    batch.clear_instances();
    // Oldest first, so that a newer decal lies over an older one: the ring's next slot is the oldest.
    const std::size_t n = decal_nodes_.size();
    for (std::size_t j = 0; j < n; ++j) {
      // Starting at decal_i_ and wrapping walks a full ring by age. While the ring is still
      // filling, decal_i_ has not been advanced by _spawn_decal, so storage order is already age
      // order.
      const Decal& d = decal_nodes_[(decal_i_ + j) % n];
      if (!d.shown || d.batch != b) continue;
      // The turn about the vertical axis is applied after the quad is laid flat, so it spins the
      // mark on the ground without tilting it.
      glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), d.pos), d.turn, glm::vec3(0, 1, 0));
      placed = glm::rotate(placed, -kHalfTurn, glm::vec3(1, 0, 0));
      batch.add_instance(glm::scale(placed, glm::vec3(d.size, d.size, 1.0f)));
    }
  }
}

// Has no check for a missing batch, unlike _draw_rings, so tracer_batch_ must exist before the
// call; spawn_tracer sees to that first. Slots whose life has run out stay in the vector and are
// skipped.
void Vfx::_draw_tracers() {
  MultiMesh& batch = *tracer_batch_->multimesh;
  batch.clear_instances();
  for (const Tracer& tracer : tracer_nodes_) {
    if (tracer.life > 0.0) batch.add_instance(tracer.transform, tracer.color);
  }
}

// Turns the compact layers into full looping specs: look supplies what they share, layer what
// differs, and the rest is fixed here, such as the minimum of 6 particles. The finished holder
// goes into smoke_nodes_ with its expiry on the time_ clock.
void Vfx::_spawn_cloud(const glm::dvec3& pos, std::string name, const CloudLook& look,
                       std::span<const CloudLayer> layers, double dur) {
  std::vector<LoopingEmitter> specs;
  for (const CloudLayer& layer : layers) {
    specs.push_back({.base_count = layer.base_count,
                     .min_count = 6,
                     .lifetime = layer.lifetime,
                     .prewarm = look.prewarm,
                     .randomness = 0.6f,
                     .lifetime_randomness = 0.3f,
                     .sphere = layer.sphere,
                     .spread = look.spread,
                     .acceleration = {0.0f, look.rise, 0.0f},
                     .speed_min = 2.0f,
                     .speed_max = look.speed_max,
                     .scale_min = layer.scale_min,
                     .scale_max = layer.scale_max,
                     .scale_curve = look.scale_curve,
                     .ramp_offsets = layer.ramp_offsets,
                     .ramp_colors = layer.ramp_colors,
                     .image = layer.image,
                     .alpha = 0.9f,
                     .random_angle = true,
                     .height = layer.height,
                     .cull_margin = look.cull_margin});
  }
  Node3D* holder = _holder(pos, std::move(name));
  _add_layers(*holder, specs, p_scale_);
  smoke_nodes_.push_back({holder, time_ + dur});
}

// Adds a camera-facing flash that starts at size and is to end at size * expand: 48 with 1.55 ends
// at 74.4. The batches are redrawn at once, so the sprite is in place without waiting for another
// update.
void Vfx::_spawn_sprite(const glm::dvec3& pos, double size, glm::vec3 color, double dur, std::string_view tex,
                        double expand) {
  Sprite s;
  s.batch = _image_batch(tex, false);
  s.pos = glm::vec3(pos);
  s.t = 0.0;
  // Holds the duration above zero, even for a caller that passes 0 or less.
  s.dur = std::max(dur, 0.02);
  s.s0 = size;
  s.s1 = size * expand;
  s.col = color;
  s.size = size;
  s.alpha = 1.0f;
  active_sprites_.push_back(s);
  _draw_sprites();
}

// The size argument is the final size; every ring starts at 4. The batch and its material are made
// on the first call, with a higher render priority than decals.
void Vfx::_spawn_ring(const glm::dvec3& pos, double size, double dur) {
  if (!ring_batch_) {
    if (!quad_) quad_ = make_quad_mesh();
    auto material = effect_material(BlendMode::Additive);
    material->albedo_texture = _tex("ring");
    material->fog = false;
    material->render_priority = 2;
    ring_batch_ = _batch(quad_, std::move(material), "Rings");
  }
  Ring r;
  // Lowers the ring one unit below the given point but keeps it at least 0.75 above the terrain,
  // so it is not buried. A blast at ground level gives 0.75; one 50 units up gives 49.
  r.pos = glm::vec3(glm::dvec3(pos.x, std::max(pos.y - 1.0, _ground_y(pos.x, pos.z) + 0.75), pos.z));
  r.t = 0.0;
  r.dur = std::max(dur, 0.02);
  r.s0 = 4.0;
  r.s1 = size;
  r.size = 4.0;
  r.alpha = 0.9f;
  active_rings_.push_back(r);
  _draw_rings();
}

// Reuses a light from light_free_ or makes a new one up to light_pool_max_, and otherwise drops
// the request without notice. Energy, duration and range all grow with light_boost_, so callers
// pass unboosted values.
void Vfx::_spawn_light(const glm::dvec3& pos, glm::vec3 color, double energy, double rng_m, double dur) {
  // At low particle quality these lights are left out altogether, unless the light boost is raised
  // above about 1.
  if (p_scale_ < 0.4 && light_boost_ <= 1.01) return;
  Light l;
  if (!light_free_.empty()) {
    l = light_free_.back();
    light_free_.pop_back();
  } else {
    // A lit light is never taken over.
    if (static_cast<int>(active_lights_.size()) >= light_pool_max_) return;
    auto made = std::make_unique<PointLight3D>();
    made->attenuation = 1.4f;
    l.n = add_child(std::move(made));
  }
  const double boost = light_boost_;
  // The boost counts in full for energy but about half for the others. With a boost of 2, energy
  // 10 becomes 20, a duration of 0.3 becomes 0.45 and a range of 140 becomes 217.
  l.e0 = energy * boost;
  l.t = 0.0;
  l.dur = dur * (1.0 + (boost - 1.0) * 0.5);
  l.n->color = color;
  l.n->energy = static_cast<float>(l.e0);
  l.n->range = static_cast<float>(rng_m * (1.0 + (boost - 1.0) * 0.55));
  l.n->position = glm::vec3(pos);
  // Shown after colour, energy, range and position are set, so a reused light does not appear with
  // its former values.
  l.n->show();
  active_lights_.push_back(l);
}

// Lays a mark on the terrain under the point; pos.y is not used. Slots fill up to MAX_DECALS,
// after which the oldest is overwritten. At low quality new marks are dropped once LITE_DECALS
// exist, and the older ones stay.
void Vfx::_spawn_decal(const glm::dvec3& pos, double size, std::string_view tex) {
  if (p_scale_ < 0.4 && decal_nodes_.size() >= LITE_DECALS) return;
  std::size_t i = 0;
  if (decal_nodes_.size() < MAX_DECALS) {
    i = decal_nodes_.size();
    decal_nodes_.emplace_back();
  } else {
    i = decal_i_;
    decal_i_ = (decal_i_ + 1) % MAX_DECALS;
  }
  Decal& slot = decal_nodes_[i];
  slot.batch = _image_batch(tex, true);
  // Five slightly different heights keep overlapping marks from lying in exactly the same plane,
  // where they would flicker against each other. Slot 7 lies 0.55 + 2 * 0.02 = 0.59 above the
  // ground.
  const double height = _ground_y(pos.x, pos.z) + 0.55 + static_cast<double>(i % 5) * 0.02;
  slot.pos = glm::vec3(glm::dvec3(pos.x, height, pos.z));
  // Varies the rotation by slot without a random draw: slot 7 gets 259 degrees, about 4.52
  // radians. As 37 and 360 share no factor, an angle repeats only after 360 slots.
  slot.turn = static_cast<float>(static_cast<double>((37 * i) % 360) * 0.01745);
  // The size is a multiplier on a base width per image, so a crater of size 2 is 52 units wide,
  // and an unlisted image uses a base of 10.
  slot.size = static_cast<float>(size * (tex == "scorch" ? 22.0 : tex == "crater" ? 26.0 : 10.0));
  slot.shown = true;
  _draw_decals();
}

// Draws a shot as a thin stretched box held in a fixed ring of slots. Once MAX_TRACERS slots
// exist, the next in turn is reused even if its tracer is still visible. The batch is created
// first because _draw_tracers relies on it.
void Vfx::spawn_tracer(const MarkPoint& from, const MarkPoint& to, const RgbColor& color, double width) {
  if (!tracer_batch_) {
    auto material = effect_material(BlendMode::Additive);
    material->fog = false;
    tracer_batch_ = _batch(make_box_mesh(), std::move(material), "Tracers");
  }
  Tracer* tracer = nullptr;
  if (tracer_nodes_.size() < MAX_TRACERS) {
    // The pointer refers into the vector, so it must not be kept past this call: a later
    // emplace_back may move the slots.
    tracer = &tracer_nodes_.emplace_back();
  } else {
    tracer = &tracer_nodes_[tracer_i_];
    tracer_i_ = (tracer_i_ + 1) % MAX_TRACERS;
  }
  const glm::dvec3 a{from.x, from.y, from.z};
  const glm::dvec3 b{to.x, to.y, to.z};
  const double length = glm::length(b - a);
  if (length < 1.0) return;
  // The box's z axis runs from a to b.
  const glm::dvec3 along = (b - a) / length;
  // The helper must not be parallel to the shot, or the cross product would vanish and normalising
  // it would fail. For a nearly vertical shot the x axis therefore replaces the y axis.
  const glm::dvec3 helper = std::abs(along.y) < 0.99 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0);
  const glm::dvec3 side = glm::normalize(glm::cross(helper, along));
  // Needs no normalising, since along and side are already unit length and at right angles.
  const glm::dvec3 up = glm::cross(along, side);
  const double thick = 1.1 * width;
  glm::mat4& m = tracer->transform;
  // The columns are the box's three axes followed by its centre. Width scales the first two and
  // length the third, and the midpoint of a and b as origin lets the box reach equally far towards
  // both ends.
  m[0] = glm::vec4(glm::vec3(side * thick), 0.0f);
  m[1] = glm::vec4(glm::vec3(up * thick), 0.0f);
  m[2] = glm::vec4(glm::vec3(along * length), 0.0f);
  m[3] = glm::vec4(glm::vec3((a + b) * 0.5), 1.0f);
  tracer->color = {static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b),
                   0.9f};
  // Resets the age, so that a reused slot begins its 0.12 of life afresh.
  tracer->t = 0.0;
  tracer->life = 0.12;
  _draw_tracers();
}

}  // namespace quarn
