#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "core/rng.h"
#include "platform/render/color_ramp.h"
#include "platform/render/curve.h"
#include "platform/render/geometry_instance3d.h"
#include "platform/render/multi_mesh.h"

namespace quarn {

// A particle emitter simulated on the CPU and drawn as one instanced mesh (a unit quad unless set;
// give it a billboard material for camera-facing sprites). Each cycle of `lifetime` seconds releases
// `amount` particles; `explosiveness` squeezes their release times toward the start of the cycle.
// A one-shot emitter releases one cycle and stops emitting once its last particle has died.
class CpuParticles3D : public GeometryInstance3D {
 public:
  explicit CpuParticles3D(std::string name = {});

  int amount = 8;
  float lifetime = 1.0f;
  bool one_shot = false;
  float explosiveness = 0.0f;
  float randomness = 0.0f;  // jitter of the release times
  float lifetime_randomness = 0.0f;
  // Particles live in world space unless true (then they move with the emitter).
  bool local_coords = false;

  glm::vec3 direction{1.0f, 0.0f, 0.0f};
  float spread = 45.0f;  // cone half angle, degrees
  glm::vec3 gravity{0.0f, -9.8f, 0.0f};
  float initial_velocity_min = 0.0f;
  float initial_velocity_max = 0.0f;
  float scale_min = 1.0f;
  float scale_max = 1.0f;
  Curve scale_curve;     // over the normalised age; empty keeps the scale
  ColorRamp color_ramp;  // over the normalised age; empty keeps `color`
  glm::vec4 color{1.0f};
  float angle_min = 0.0f;  // degrees about the quad's normal
  float angle_max = 0.0f;
  float angular_velocity_min = 0.0f;  // degrees per second
  float angular_velocity_max = 0.0f;
  glm::vec3 emission_box_extents{0.0f};  // half sizes; zero emits from a point
  // Above 0, particles start anywhere inside a sphere of that radius (instead of the box).
  float emission_sphere_radius = 0.0f;
  // Seconds the emitter runs ahead when it starts emitting, so that it shows a lived-in state at once.
  float preprocess = 0.0f;

  std::shared_ptr<Mesh> mesh;

  void set_emitting(bool on);
  bool is_emitting() const { return emitting_; }
  // Drops every particle and starts a new cycle, emitting.
  void restart();
  void seed(std::uint64_t value) { rng_.seed(value); }

  void process(double delta) override { advance(static_cast<float>(delta)); }
  void advance(float delta);
  std::size_t alive_count() const;

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 0.0f;
    float scale = 1.0f;
    float angle = 0.0f;  // radians
    float angular_velocity = 0.0f;
    bool alive = false;
    float next_release = std::numeric_limits<float>::infinity();
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void gather(RenderList& list, const glm::mat4& global) override;
  std::unique_ptr<Node3D> copy_node() const override;

 private:
  void release(Particle& particle, const glm::mat4& frame);
  void schedule();
  void step(float delta, const glm::mat4& frame);

  Rng rng_;
  float time_ = 0.0f;
  bool emitting_ = false;
  bool prewarm_due_ = false;
  std::vector<Particle> particles_;
  std::shared_ptr<MultiMesh> multimesh_ = std::make_shared<MultiMesh>();
};

}  // namespace quarn
