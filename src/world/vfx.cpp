// The effects node itself: quality, placement height, the per-frame update and clearing.
#include "world/vfx.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/task.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "world/world.h"

namespace quarn {
namespace {

// Holds a reference that can go empty instead of a bare pointer, since the node may be freed by
// other means during the wait.
Task free_after(Tree& tree, Ref<Node3D> node, double seconds) {
  co_await tree.seconds(seconds);
  if (Node3D* alive = node.get()) alive->queue_free();
}

}  // namespace

Vfx::Vfx() {
  rng_.randomize();
}

Vfx::~Vfx() = default;

void Vfx::setup(const Game& game, ShellWorld* world, Root& root) {
  game_ = &game;
  world_ = world;
  main_ = &root;
  _fix_quality();
}

// The middle quality stands when the world is absent, of another type or without a style, and also
// for art levels other than full and lite. Later style changes have no effect until this runs
// again.
void Vfx::_fix_quality() {
  p_scale_ = 0.65;
  light_boost_ = 1.0;
  light_pool_max_ = 5;
  const auto* world = dynamic_cast<const World*>(world_);
  if (!world || world->style().empty()) return;
  const std::string art_fx = world->style().text("art_fx");
  if (art_fx == "full") p_scale_ = 1.0;
  if (art_fx == "lite") p_scale_ = 0.35;
  const std::string preset = world->style().text("time_preset");
  if (preset == "terminal") {
    light_boost_ = 2.3;
    light_pool_max_ = 14;
  } else if (preset == "night") {
    light_boost_ = 1.2;
    light_pool_max_ = 7;
  }
}

// The world's map comes first and the battle's is the fallback; null when neither is there.
const MapData* Vfx::_map() const {
  if (world_ && world_->map_data) return world_->map_data;
  return game_ ? game_->map_data : nullptr;
}

double Vfx::_ground_y(double x, double z) const {
  const MapData* map = _map();
  return map ? map->gy(x, z) + DECAL_GROUND : 2.5;
}

double Vfx::pos_guard(double x, double z) const {
  const MapData* map = game_ ? game_->map_data : nullptr;
  return map ? map->gy(x, z) + DECAL_GROUND : 2.5;
}

glm::dvec3 Vfx::_camera_position() const {
  if (main_ && main_->camera) return glm::dvec3(main_->camera->global_position());
  return {0.0, 1000.0, 0.0};
}

// Strength falls in a straight line from the camera's position to nothing at the reach. The cap
// applies before the factor: reach 400, distance 100 and 2 per v give 1.5, a cap of 1.2 cuts that
// to 1.2, and a factor of 0.8 leaves 0.96.
void Vfx::_shake(const glm::dvec3& at, double reach, double amp_per_v, double cap, double factor, double dur,
                 double threshold) {
  if (!main_ || !main_->camera) return;
  const double d = glm::length(_camera_position() - at);
  const double v = std::clamp(1.0 - d / reach, 0.0, 1.0);
  const double amp = std::clamp(amp_per_v * v, 0.0, cap) * factor;
  if (amp > threshold) main_->add_camera_shake(amp, dur);
}

void Vfx::_delayed_free(const Ref<Node3D>& n, double seconds) {
  Node3D* node = n.get();
  if (!node) return;
  // Without a tree there is nothing to run the timer, so the node goes at once.
  if (!tree()) {
    _free_now(n);
    return;
  }
  tree()->start(node, free_after(*tree(), n, seconds));
}

void Vfx::_free_now(const Ref<Node3D>& n) {
  Node3D* node = n.get();
  if (!node) return;
  if (node->parent()) {
    (void)node->parent()->remove_child(node);
  } else {
    node->queue_free();
  }
}

// The clocks advance first, so that every expiry test in the frame compares against the same new
// time.
void Vfx::process(double dt) {
  time_ += dt;
  trail_time_ += dt;
  _update_trail_meshes();
  _age_sprites(dt);
  _age_rings(dt);
  _age_lights(dt);
  _age_tracers(dt);
  _expire_smoke();
  _flicker_fires();
  _advance_illum_flares(dt);
  _expire_fires_and_wrecks();
}

// Growth is fast at first and then slows: halfway through its life a sprite going from 2 to 6 is
// already at 5, with opacity 0.5. The walk runs backwards so that erasing an entry does not skip
// its neighbour.
void Vfx::_age_sprites(double dt) {
  if (active_sprites_.empty()) return;
  for (std::size_t i = active_sprites_.size(); i-- > 0;) {
    Sprite& s = active_sprites_[i];
    s.t += dt;
    const double k = std::clamp(s.t / s.dur, 0.0, 1.0);
    s.size = s.s0 + (s.s1 - s.s0) * (1.0 - (1.0 - k) * (1.0 - k));
    s.alpha = static_cast<float>(1.0 - k);
    if (k >= 1.0) active_sprites_.erase(active_sprites_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Also reached in the frame that removes the last sprite, which empties the batch; from then on
  // the early return saves the refill.
  _draw_sprites();
}

// Steeper than the sprites' growth: at half its life a ring has covered 87.5% of its spread.
void Vfx::_age_rings(double dt) {
  if (active_rings_.empty()) return;
  for (std::size_t i = active_rings_.size(); i-- > 0;) {
    Ring& r = active_rings_[i];
    r.t += dt;
    const double k = std::clamp(r.t / r.dur, 0.0, 1.0);
    const double u = 1.0 - k;
    r.size = r.s0 + (r.s1 - r.s0) * (1.0 - u * u * u);
    r.alpha = static_cast<float>(u * 0.85);
    if (k >= 1.0) active_rings_.erase(active_rings_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  _draw_rings();
}

void Vfx::_age_lights(double dt) {
  for (std::size_t i = active_lights_.size(); i-- > 0;) {
    Light& l = active_lights_[i];
    l.t += dt;
    const double k = std::clamp(l.t / l.dur, 0.0, 1.0);
    l.n->energy = static_cast<float>(l.e0 * (1.0 - k) * (1.0 - k));
    if (k >= 1.0) {
      l.n->hide();
      // Lights are hidden and kept for reuse, not freed. The copy must be taken before the erase,
      // which invalidates the reference.
      light_free_.push_back(l);
      active_lights_.erase(active_lights_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Tracers do not change while they live, so the batch is refilled only when one ends. An ended
// slot stays in the list, marked idle by a zero life.
void Vfx::_age_tracers(double dt) {
  bool ended = false;
  for (Tracer& tracer : tracer_nodes_) {
    if (tracer.life <= 0.0) continue;
    tracer.t += dt;
    if (tracer.t >= tracer.life) {
      tracer.life = 0.0;
      ended = true;
    }
  }
  if (ended) _draw_tracers();
}

// Emission stops first and the holder stays 6 s longer, so particles already in the air can fade
// out. The record is dropped at once, which keeps the delay from being started again next frame.
void Vfx::_expire_smoke() {
  for (std::size_t i = smoke_nodes_.size(); i-- > 0;) {
    if (smoke_nodes_[i].expire > time_) continue;
    if (Node3D* holder = smoke_nodes_[i].n.get()) {
      for (const auto& child : holder->children()) {
        if (auto* emitter = dynamic_cast<CpuParticles3D*>(child.get())) emitter->set_emitting(false);
      }
    }
    _delayed_free(smoke_nodes_[i].n, 6.0);
    smoke_nodes_.erase(smoke_nodes_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Two sines of unrelated speed, shifted by the list index, keep neighbouring fires out of step.
// Each value is worked out from the stored base energy, so the flicker does not drift; wrecks stay
// between 0.54 and 1.02 of it.
void Vfx::_flicker_fires() {
  const double T = time_;
  for (std::size_t i = 0; i < wreck_nodes_.size(); ++i) {
    const double fi = static_cast<double>(i);
    const double f = 0.78 + 0.16 * std::sin(17.0 * T + 1.9 * fi) + 0.08 * std::sin(31.0 * T + fi);
    wreck_nodes_[i].light->energy = static_cast<float>(wreck_nodes_[i].e0 * f);
  }
  for (std::size_t i = 0; i < burn_nodes_.size(); ++i) {
    const double fi = static_cast<double>(i);
    const double f = 0.8 + 0.14 * std::sin(13.0 * T + 2.3 * fi) + 0.06 * std::sin(29.0 * T + 0.7 * fi);
    burn_nodes_[i].light->energy = static_cast<float>(burn_nodes_[i].e0 * f);
  }
}

void Vfx::_advance_illum_flares(double dt) {
  for (std::size_t i = illum_flares_.size(); i-- > 0;) {
    IllumFlare& f = illum_flares_[i];
    f.t += dt;
    f.spark_t += dt;
    const double k = std::clamp(f.t / f.dur, 0.0, 1.0);
    // Full brightness for the first 80% of the life, then a straight fall to zero: at k = 0.9 the
    // fade is 0.5.
    const double fade = k < 0.8 ? 1.0 : std::clamp((1.0 - k) / 0.2, 0.0, 1.0);
    const double fl = 0.86 + 0.14 * std::sin(10.0 * f.t) + 0.06 * std::sin(23.0 * f.t);
    f.light->energy = static_cast<float>(f.base * fade * fl);
    f.mat->albedo = {1.0f, 0.92f, 0.72f, static_cast<float>(fade * (0.85 + 0.15 * fl))};
    f.star->scale = glm::vec3(static_cast<float>(44.0 * (0.88 + 0.14 * fl)));
    // Sparks come at most once per 0.4 s and cease when the fade drops to 0.4, at 92% of the life.
    if (f.spark_t > 0.4 && fade > 0.4) {
      f.spark_t = 0.0;
      const glm::dvec3 off{(rng_.randf() * 2.0 - 1.0) * 4.0, 0.0, (rng_.randf() * 2.0 - 1.0) * 4.0};
      _emit(EmitterKind::Sparks, f.pos + off, 0.35);
    }
    if (k >= 1.0) {
      _free_now(f.node);
      illum_flares_.erase(illum_flares_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void Vfx::_expire_fires_and_wrecks() {
  const auto expire = [this](auto& list, double linger) {
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].expire > time_) continue;
      // The record's light is a bare pointer, so it is touched only while the holder still exists.
      if (Node3D* holder = list[i].n.get()) {
        for (const auto& child : holder->children()) {
          if (auto* emitter = dynamic_cast<CpuParticles3D*>(child.get())) emitter->set_emitting(false);
        }
        list[i].light->hide();
      }
      _delayed_free(list[i].n, linger);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  expire(burn_nodes_, 7.0);
  expire(wreck_nodes_, 5.0);
}

// Drops running effects without the usual linger, while pooled lights, decal and tracer slots and
// the batches remain for reuse. Lists of node references are walked before they are cleared, as
// the records are what leads to the nodes.
void Vfx::clear_transients() {
  active_sprites_.clear();
  // The ageing steps return early on an empty list, so the batch has to be emptied here or the old
  // sprites would stay on screen.
  _draw_sprites();
  active_rings_.clear();
  _draw_rings();
  for (Light& l : active_lights_) {
    l.n->hide();
    light_free_.push_back(l);
  }
  active_lights_.clear();
  for (Decal& decal : decal_nodes_) decal.shown = false;
  _draw_decals();
  for (Tracer& tracer : tracer_nodes_) tracer.life = 0.0;
  if (tracer_batch_) _draw_tracers();
  for (const Smoke& s : smoke_nodes_) _free_now(s.n);
  smoke_nodes_.clear();
  for (const Wreck& w : wreck_nodes_) _free_now(w.n);
  wreck_nodes_.clear();
  for (const Burn& b : burn_nodes_) _free_now(b.n);
  burn_nodes_.clear();
  for (const IllumFlare& f : illum_flares_) _free_now(f.node);
  illum_flares_.clear();
  trails_.clear();
  _empty_trail_meshes();
}

}  // namespace quarn
