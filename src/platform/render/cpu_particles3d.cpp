/*
 * Runs a fixed pool of particle slots through release, motion and death, and hands the living ones
 * to the renderer as instances of one mesh. Starting to emit gives each slot a release time; every
 * advance then moves the live particles and releases the slots that have come due, reusing them
 * cycle after cycle. All times are compared with one clock that restarts at zero with each start.
 * Gathering only reads the simulated state and packs it into the shared multimesh.
 */
#include "platform/render/cpu_particles3d.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/primitive_meshes.h"

namespace quarn {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPrewarmStep = 1.0f / 30.0f;

glm::vec3 any_perpendicular(const glm::vec3& axis) {
  // The cross product shrinks to nothing for parallel vectors, so the y axis steps in when the
  // given axis lies close to x.
  const glm::vec3 other = std::fabs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(axis, other));
}

}  // namespace

CpuParticles3D::CpuParticles3D(std::string name) : GeometryInstance3D(std::move(name)) {
  rng_.randomize();
}

// Switching off only stops new releases; particles already in flight live out their time in later
// steps. Setting the state it already has does nothing, so repeated calls don't restart the cycle.
void CpuParticles3D::set_emitting(bool on) {
  if (on == emitting_) return;
  emitting_ = on;
  if (on) {
    time_ = 0.0f;
    schedule();
    prewarm_due_ = preprocess > 0.0f;
  }
}

void CpuParticles3D::restart() {
  // Clearing first makes the resize in schedule build fresh slots, whereas set_emitting keeps
  // particles that are still alive.
  particles_.clear();
  emitting_ = true;
  time_ = 0.0f;
  schedule();
  prewarm_due_ = preprocess > 0.0f;
}

void CpuParticles3D::schedule() {
  const std::size_t count = static_cast<std::size_t>(std::max(amount, 0));
  particles_.resize(count);
  // The release times share out the part of the cycle that explosiveness leaves: lifetime 1 with 8
  // particles and explosiveness 0 puts them 0.125 s apart, while explosiveness 1 puts them all at
  // the start. The divisor is at least 1, so an amount of zero doesn't divide by zero.
  const float spacing = lifetime * (1.0f - std::clamp(explosiveness, 0.0f, 1.0f)) /
                        static_cast<float>(std::max<std::size_t>(count, 1));
  for (std::size_t i = 0; i < count; ++i) {
    const float jitter = randomness > 0.0f ? rng_.randf() * randomness * spacing : 0.0f;
    particles_[i].next_release = time_ + static_cast<float>(i) * spacing + jitter;
  }
}

// Gives a slot a new set of random start values, overwriting whatever it held. Its next release
// time is left for step to set.
void CpuParticles3D::release(Particle& particle, const glm::mat4& frame) {
  const glm::vec3 axis = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  const glm::vec3 side = any_perpendicular(axis);
  const glm::vec3 other = glm::cross(axis, side);
  const float tilt = glm::radians(spread) * rng_.randf();
  const float turn = 2.0f * kPi * rng_.randf();
  glm::vec3 heading =
      std::cos(tilt) * axis + std::sin(tilt) * (std::cos(turn) * side + std::sin(turn) * other);
  const float speed = initial_velocity_min + (initial_velocity_max - initial_velocity_min) * rng_.randf();
  glm::vec3 offset{0.0f};
  if (emission_sphere_radius > 0.0f) {
    // Uniform in the ball: a direction on the sphere and a radius growing with the cube root.
    const float cos_polar = rng_.randf() * 2.0f - 1.0f;
    const float sin_polar = std::sqrt(std::max(0.0f, 1.0f - cos_polar * cos_polar));
    const float around = 2.0f * kPi * rng_.randf();
    const float reach = emission_sphere_radius * std::cbrt(rng_.randf());
    offset = reach * glm::vec3(sin_polar * std::cos(around), cos_polar, sin_polar * std::sin(around));
  } else {
    offset = {(rng_.randf() * 2.0f - 1.0f) * emission_box_extents.x,
              (rng_.randf() * 2.0f - 1.0f) * emission_box_extents.y,
              (rng_.randf() * 2.0f - 1.0f) * emission_box_extents.z};
  }
  // World-space particles take on the emitter's placement once, here, and no longer follow it
  // afterwards. The heading is brought back to unit length so that a scaled emitter doesn't change
  // their speed.
  if (!local_coords) {
    heading = glm::mat3(frame) * heading;
    const float length = glm::length(heading);
    if (length > 0.0f) heading /= length;
    offset = glm::vec3(frame * glm::vec4(offset, 1.0f));
  }
  particle.position = offset;
  particle.velocity = heading * speed;
  particle.age = 0.0f;
  particle.life =
      std::max(lifetime * (1.0f - std::clamp(lifetime_randomness, 0.0f, 1.0f) * rng_.randf()), 1e-4f);
  particle.scale = scale_min + (scale_max - scale_min) * rng_.randf();
  particle.angle = glm::radians(angle_min + (angle_max - angle_min) * rng_.randf());
  particle.angular_velocity =
      glm::radians(angular_velocity_min + (angular_velocity_max - angular_velocity_min) * rng_.randf());
  particle.alive = true;
}

void CpuParticles3D::advance(float delta) {
  if (delta <= 0.0f) return;
  // Only releases read the emitter's frame.
  const glm::mat4 frame = emitting_ ? global_transform() : glm::mat4(1.0f);
  // The pre-warm runs at the first step after the start, where the emitter now stands.
  if (prewarm_due_) {
    // Cleared before the loop so that the pre-warm runs once per start.
    prewarm_due_ = false;
    for (float done = 0.0f; done < preprocess; done += kPrewarmStep) {
      // The last step is cut short to end exactly at preprocess: 0.05 s runs as one step of 1/30 s
      // and one of 1/60 s.
      step(std::min(kPrewarmStep, preprocess - done), frame);
    }
  }
  step(delta, frame);
}

// Moves the clock on by delta. Live particles are updated before releases are checked, so a
// particle released in this step isn't moved a second time by the full delta.
void CpuParticles3D::step(float delta, const glm::mat4& frame) {
  const float end = time_ + delta;
  for (Particle& particle : particles_) {
    if (particle.alive) {
      // Velocity changes before position, so the move already uses the new velocity.
      particle.velocity += gravity * delta;
      particle.position += particle.velocity * delta;
      particle.angle += particle.angular_velocity * delta;
      particle.age += delta;
      if (particle.age >= particle.life) particle.alive = false;
    }
    // Releases due within this step, moved on by the part of the step after their release.
    while (emitting_ && particle.next_release <= end) {
      const float late = end - particle.next_release;
      release(particle, frame);
      particle.velocity += gravity * late;
      particle.position += particle.velocity * late;
      particle.angle += particle.angular_velocity * late;
      particle.age = late;
      if (particle.age >= particle.life) particle.alive = false;
      // Infinity never comes due, and it also marks the slot as used up for the check below.
      particle.next_release =
          one_shot ? std::numeric_limits<float>::infinity() : particle.next_release + lifetime;
    }
  }
  time_ = end;
  if (one_shot && emitting_) {
    // A one-shot emitter is finished only when no slot is alive and none still waits for its
    // release. With an amount of zero that holds after the first step.
    const bool pending = std::any_of(particles_.begin(), particles_.end(), [](const Particle& p) {
      return p.alive || std::isfinite(p.next_release);
    });
    if (!pending) emitting_ = false;
  }
}

std::size_t CpuParticles3D::alive_count() const {
  return static_cast<std::size_t>(
      std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

void CpuParticles3D::gather(RenderList& list, const glm::mat4& global) {
  // The default quad is stored in the public field, so it is made once and later copies of this
  // node share it.
  if (!mesh) mesh = make_quad_mesh();
  multimesh_->mesh = mesh;
  const std::size_t alive = alive_count();
  if (alive == 0) return;
  // The instance count matches the living particles, and slot advances only for those, so dead
  // ones leave no gaps.
  multimesh_->set_instance_count(alive);
  std::size_t slot = 0;
  for (const Particle& p : particles_) {
    if (!p.alive) continue;
    const float age = p.age / p.life;
    const float size = p.scale * (scale_curve.empty() ? 1.0f : scale_curve.sample(age));
    // The matrices apply in reverse order: the mesh is scaled, turned about its own z axis, then
    // moved to the particle.
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), p.position);
    transform = glm::rotate(transform, p.angle, glm::vec3(0, 0, 1));
    // A curve may reach zero, and a zero scale would make the matrix impossible to invert.
    transform = glm::scale(transform, glm::vec3(std::max(size, 1e-6f)));
    multimesh_->set_instance_transform(slot, transform);
    multimesh_->set_instance_color(slot,
                                   color * (color_ramp.empty() ? glm::vec4(1.0f) : color_ramp.sample(age)));
    ++slot;
  }
  // World-space particles had the emitter's transform applied at release, so passing it again
  // would apply it twice.
  add_mesh_draws(list, *mesh, local_coords ? global : glm::mat4(1.0f), multimesh_.get(), multimesh_->aabb());
}

// Copies the settings but not the running state: the copy has no particles, isn't emitting and has
// its own random sequence. The mesh is shared, while the multimesh is its own, so the two nodes
// don't overwrite each other's instances.
std::unique_ptr<Node3D> CpuParticles3D::copy_node() const {
  auto copy = std::make_unique<CpuParticles3D>();
  copy_geometry_to(*copy);
  copy->amount = amount;
  copy->lifetime = lifetime;
  copy->one_shot = one_shot;
  copy->explosiveness = explosiveness;
  copy->randomness = randomness;
  copy->lifetime_randomness = lifetime_randomness;
  copy->local_coords = local_coords;
  copy->direction = direction;
  copy->spread = spread;
  copy->gravity = gravity;
  copy->initial_velocity_min = initial_velocity_min;
  copy->initial_velocity_max = initial_velocity_max;
  copy->scale_min = scale_min;
  copy->scale_max = scale_max;
  copy->scale_curve = scale_curve;
  copy->color_ramp = color_ramp;
  copy->color = color;
  copy->angle_min = angle_min;
  copy->angle_max = angle_max;
  copy->angular_velocity_min = angular_velocity_min;
  copy->angular_velocity_max = angular_velocity_max;
  copy->emission_box_extents = emission_box_extents;
  copy->emission_sphere_radius = emission_sphere_radius;
  copy->preprocess = preprocess;
  copy->mesh = mesh;
  return copy;
}

}  // namespace quarn
