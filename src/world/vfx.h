#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "platform/ref.h"
#include "platform/render/cpu_particles3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "platform/render/ribbon_builder.h"
#include "shell/shell_effects.h"
#include "world/vfx_tables.h"

namespace quarn {

class Material;
class MapData;
class Texture;

// The battle's effects node: explosions, muzzle flashes, hits, tracers, trails, smoke screens,
// countermeasures, flares, building fires and collapses, and burning wrecks, drawn as a direct child of
// the root in world coordinates. It is decoration only: it reads the battle, never changes it, and
// draws from a generator of its own (unseeded, or seeded by the building index for collapses). Pools,
// slots and caches grow on demand and live as long as the node. Its code is split over vfx_*.cpp by
// concern.
class Vfx : public ShellEffects {
 public:
  static constexpr double DECAL_GROUND = 2.55;
  static constexpr std::size_t MAX_DECALS = 48;
  static constexpr std::size_t LITE_DECALS = 13;
  static constexpr std::size_t MAX_TRACERS = 28;
  static constexpr std::size_t MAX_BURNS = 16;
  static constexpr std::size_t MAX_WRECKS = 10;

  // Flash sprites, shock rings, decals and tracers are drawn as instances of one batch per material;
  // their records hold what is drawn.
  struct Sprite {
    std::size_t batch = 0;  // of the sprite's image
    glm::vec3 pos{0.0f};
    double t = 0.0;
    double dur = 0.02;
    double s0 = 1.0;
    double s1 = 1.0;
    glm::vec3 col{1.0f};
    double size = 1.0;   // now
    float alpha = 1.0f;  // now
  };
  struct Ring {
    glm::vec3 pos{0.0f};
    double t = 0.0;
    double dur = 0.4;
    double s0 = 4.0;
    double s1 = 4.0;
    double size = 4.0;   // diameter now
    float alpha = 0.9f;  // now
  };
  struct Light {
    PointLight3D* n = nullptr;
    double t = 0.0;
    double dur = 0.28;
    double e0 = 0.0;
  };
  struct Decal {
    std::size_t batch = 0;  // of the decal's image
    glm::vec3 pos{0.0f};
    float turn = 0.0f;  // about the vertical, radians
    float size = 1.0f;  // metres square
    bool shown = false;
  };
  struct Tracer {
    glm::mat4 transform{1.0f};  // of the unit box
    glm::vec4 color{1.0f};
    double t = 0.0;
    double life = 0.0;  // 0 when idle
  };
  // A smoke screen or a ground cloud.
  struct Smoke {
    Ref<Node3D> n;
    double expire = 0.0;
  };
  // A building fire (keyed by its building) or a burning wreck (no key).
  struct Burn {
    Ref<Node3D> n;
    double expire = 0.0;
    std::string key;
    PointLight3D* light = nullptr;
    double e0 = 0.0;
  };
  using Wreck = Burn;
  struct IllumFlare {
    Ref<Node3D> node;
    PointLight3D* light = nullptr;
    MeshInstance3D* star = nullptr;
    std::shared_ptr<Material> mat;
    glm::dvec3 pos{0.0};
    double t = 0.0;
    double dur = 3.0;
    double base = 0.0;
    double spark_t = 0.0;
  };
  struct ImageBatch {
    std::string image;
    MultiMeshInstance3D* node = nullptr;
  };
  struct TrailPoint {
    glm::dvec3 p{0.0};
    double t = 0.0;
  };
  struct Trail {
    std::vector<TrailPoint> pts;
    std::string kind;
    TrailStyle style;
    double last_t = -1.0;
    int max_pts = 48;
  };

  // One looping emitter of a persistent effect (fires, wrecks, smoke screens, ground clouds).
  struct LoopingEmitter {
    double base_count = 1.0;  // times the quality, at least min_count
    int min_count = 1;
    float lifetime = 1.0f;
    float prewarm = 0.0f;
    float randomness = 0.0f;
    float lifetime_randomness = 0.0f;
    float sphere = 0.0f;  // emission sphere radius; 0 emits from a point
    float spread = 0.0f;
    glm::vec3 acceleration{0.0f};
    float speed_min = 0.0f;
    float speed_max = 0.0f;
    float scale_min = 1.0f;
    float scale_max = 1.0f;
    std::vector<std::pair<float, float>> scale_curve{};
    std::vector<float> ramp_offsets{};
    std::vector<glm::vec4> ramp_colors{};
    std::string_view image{};
    bool additive = false;
    float alpha = 1.0f;
    bool random_angle = false;
    float height = 0.0f;  // above the holder
    float cull_margin = 0.0f;
  };

  Vfx();
  ~Vfx() override;

  // ---- Node, quality, update and clearing (vfx.cpp).
  // Binds the battle, the world (may be null) and the root and fixes the quality for the node's life.
  void setup(const Game& game, ShellWorld* world, Root& root) override;
  void process(double dt) override;
  void clear_transients() override;
  // Seeds the node's own generator (pictures and tests that must repeat); unseeded otherwise.
  void seed(std::uint64_t value) { rng_.seed(value); }
  // Ground height plus 2.55 m from the battle's map, else 2.5.
  double pos_guard(double x, double z) const;

  // ---- Pooled primitives (vfx_primitives.cpp).
  void spawn_tracer(const MarkPoint& from, const MarkPoint& to, const RgbColor& color, double width) override;

  // ---- Trails (vfx_trails.cpp).
  // tint: "" or "#rrggbb".
  void feed_trail(std::string_view id, const MarkPoint& at, std::string_view style,
                  std::string_view tint) override;
  void trail_point(std::string_view id, const glm::dvec3& pos, std::string_view kind = "aam",
                   glm::vec4 tint = glm::vec4(0.0f));
  void spawn_shell_trail(const glm::dvec3& pos);

  // ---- Combat effects (vfx_combat.cpp).
  void spawn_explosion(double x, double y, double z, double size, std::string_view kind) override;
  void spawn_muzzle(const MarkPoint& muzzle, const MarkPoint& aim, std::string_view weapon_kind) override;
  void spawn_impact(const MarkPoint& at, std::string_view surface, double scale) override;
  void spawn_flare(const MarkPoint& at) override;
  void spawn_chaff(const MarkPoint& at) override;
  void spawn_missile_trail(const MarkPoint& at, std::string_view kind) override;
  bool offers_illum_flare() const override { return true; }
  void spawn_illum_flare(double x, double z, double r, double duration) override;
  void spawn_smoke_cloud(double x, double z, double r, double duration) override;

  // ---- Building and wreck effects (vfx_destruction.cpp).
  void spawn_building_dust(const MarkPoint& at, double size) override;
  void spawn_building_burn(const MarkPoint& at, double radius, double duration, double intensity, bool big,
                           std::string_view key) override;
  void stop_building_burn(std::string_view key) override;
  void spawn_building_collapse(const MarkPoint& at, double radius, double height, int building) override;
  void spawn_wreck(const MarkPoint& at, double size) override;

  // ---- What the node holds (tests, pictures and the benchmark read it).
  double p_scale() const { return p_scale_; }
  double light_boost() const { return light_boost_; }
  int light_pool_max() const { return light_pool_max_; }
  double time() const { return time_; }
  const std::vector<CpuParticles3D*>& pool(EmitterKind kind) const {
    return pools_[static_cast<std::size_t>(kind)];
  }
  const std::vector<Sprite>& active_sprites() const { return active_sprites_; }
  const std::vector<Ring>& active_rings() const { return active_rings_; }
  const std::vector<Light>& active_lights() const { return active_lights_; }
  std::size_t light_count() const { return active_lights_.size() + light_free_.size(); }
  const std::vector<Decal>& decal_nodes() const { return decal_nodes_; }
  const std::vector<Tracer>& tracer_nodes() const { return tracer_nodes_; }
  // What the batches draw (null before their first instance): the sprites or decals of an image, the
  // rings, the tracers.
  const MultiMesh* sprite_batch(std::string_view image) const;
  const MultiMesh* decal_batch(std::string_view image) const;
  const MultiMesh* ring_batch() const { return ring_batch_ ? ring_batch_->multimesh.get() : nullptr; }
  const MultiMesh* tracer_batch() const { return tracer_batch_ ? tracer_batch_->multimesh.get() : nullptr; }
  const std::vector<Smoke>& smoke_nodes() const { return smoke_nodes_; }
  const std::vector<Burn>& burn_nodes() const { return burn_nodes_; }
  const std::vector<Wreck>& wreck_nodes() const { return wreck_nodes_; }
  const std::vector<IllumFlare>& illum_flares() const { return illum_flares_; }
  const std::map<std::string, Trail, std::less<>>& trails() const { return trails_; }
  // The core and smoke ribbons (null before the first trail point).
  const MeshInstance3D* trail_add_mesh() const { return trail_add_mi_; }
  const MeshInstance3D* trail_smoke_mesh() const { return trail_smoke_mi_; }
  std::uint64_t trail_rebuilds() const { return trail_rebuilds_; }

 private:
  // vfx.cpp
  void _fix_quality();
  const MapData* _map() const;
  double _ground_y(double x, double z) const;
  glm::dvec3 _camera_position() const;
  // The quality factor of camera shake: 0.55 + 0.45 x quality.
  double _shake_quality() const { return 0.55 + 0.45 * p_scale_; }
  // Asks the root to shake when it has a camera; v from the camera's distance over `reach`.
  void _shake(const glm::dvec3& at, double reach, double amp_per_v, double cap, double factor, double dur,
              double threshold);
  void _delayed_free(const Ref<Node3D>& n, double seconds);
  void _free_now(const Ref<Node3D>& n);
  void _age_sprites(double dt);
  void _age_rings(double dt);
  void _age_lights(double dt);
  void _age_tracers(double dt);
  void _expire_smoke();
  void _flicker_fires();
  void _advance_illum_flares(double dt);
  void _expire_fires_and_wrecks();
  // primitives
  std::shared_ptr<Texture> _tex(std::string_view name);
  std::shared_ptr<Material> _mat(std::string_view tex_name, bool additive, float alpha = 1.0f,
                                 bool billboard = true);
  std::shared_ptr<Material> _decal_mat(std::string_view tex_name);
  // A batch node drawing instances of `mesh` with `material`, empty at first.
  MultiMeshInstance3D* _batch(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material,
                              std::string name);
  // The index of an image's sprite or decal batch, made the first time.
  std::size_t _image_batch(std::string_view image, bool decal);
  // Refill the batches from the records.
  void _draw_sprites();
  void _draw_rings();
  void _draw_decals();
  void _draw_tracers();
  // What pooled and looping emitters share, from a preset or a layer, seeded from the node's generator.
  template <typename Spec>
  std::unique_ptr<CpuParticles3D> _emitter_of(const Spec& spec, double quality);
  CpuParticles3D* _new_emitter(EmitterKind kind);
  CpuParticles3D* _get_p(EmitterKind kind);
  void _emit(EmitterKind kind, const glm::dvec3& pos, double size = 1.0);
  void _spawn_sprite(const glm::dvec3& pos, double size, glm::vec3 color, double dur, std::string_view tex,
                     double expand = 1.35);
  void _spawn_ring(const glm::dvec3& pos, double size, double dur = 0.4);
  void _spawn_light(const glm::dvec3& pos, glm::vec3 color, double energy, double rng_m, double dur = 0.28);
  void _spawn_decal(const glm::dvec3& pos, double size, std::string_view tex);
  // A holder node for a persistent effect at `pos`.
  Node3D* _holder(const glm::dvec3& pos, std::string name);
  // The looping layers of a persistent effect under its holder, seeded from the node's generator, emitting.
  void _add_layers(Node3D& holder, std::span<const LoopingEmitter> layers, double quality);
  // trails
  void _ensure_trail_meshes();
  void _update_trail_meshes();
  void _empty_trail_meshes();
  // combat and destruction
  // Smoke screens and ground clouds: slow smoke released inside spheres, opacity 0.9, randomness 0.6 and
  // 0.3, speeds from 2 m/s, random start angles, at least 6 particles a layer.
  struct CloudLook {
    float prewarm = 0.0f;
    float spread = 0.0f;
    float rise = 0.0f;  // upward acceleration, m/s²
    float speed_max = 0.0f;
    std::vector<std::pair<float, float>> scale_curve{};
    float cull_margin = 0.0f;
  };
  struct CloudLayer {
    double base_count = 0.0;
    float lifetime = 0.0f;
    float sphere = 0.0f;
    float scale_min = 0.0f;
    float scale_max = 0.0f;
    std::string_view image{};
    float height = 0.0f;
    std::vector<float> ramp_offsets{};
    std::vector<glm::vec4> ramp_colors{};
  };
  // A cloud recorded in the smoke list until `dur` is over.
  void _spawn_cloud(const glm::dvec3& pos, std::string name, const CloudLook& look,
                    std::span<const CloudLayer> layers, double dur);
  void _spawn_ground_cloud(const glm::dvec3& pos, double radius, double dur, bool big);
  // The light of a fire or wreck, `height` above its holder.
  struct BlazeLight {
    float height = 0.0f;
    glm::vec3 color{1.0f};
    double energy = 0.0;
    float range = 0.0f;
    float attenuation = 1.0f;
  };
  // A fire or wreck: the oldest of `list` gives way at `cap`, then a holder with the layers and the light
  // is recorded until `expire`.
  void _spawn_blaze(std::vector<Burn>& list, std::size_t cap, const glm::dvec3& pos, std::string name,
                    std::span<const LoopingEmitter> layers, double quality, const BlazeLight& light,
                    double expire, std::string_view key);

  const Game* game_ = nullptr;
  const ShellWorld* world_ = nullptr;
  Root* main_ = nullptr;
  Rng rng_;

  std::map<std::string, std::shared_ptr<Texture>, std::less<>> tex_cache_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> mat_cache_;
  std::shared_ptr<Mesh> quad_;
  std::vector<CpuParticles3D*> pools_[EMITTER_KINDS.size()];
  std::vector<Sprite> active_sprites_;
  std::vector<ImageBatch> sprite_batches_;
  std::vector<Ring> active_rings_;
  MultiMeshInstance3D* ring_batch_ = nullptr;
  std::vector<Light> active_lights_;
  std::vector<Light> light_free_;
  std::vector<Decal> decal_nodes_;
  std::vector<ImageBatch> decal_batches_;
  std::size_t decal_i_ = 0;
  std::vector<Tracer> tracer_nodes_;
  std::size_t tracer_i_ = 0;
  MultiMeshInstance3D* tracer_batch_ = nullptr;
  std::vector<Smoke> smoke_nodes_;
  std::vector<Burn> burn_nodes_;
  std::vector<Wreck> wreck_nodes_;
  std::vector<IllumFlare> illum_flares_;

  double p_scale_ = 0.65;
  double light_boost_ = 1.0;
  int light_pool_max_ = 5;
  double time_ = 0.0;

  double trail_time_ = 0.0;
  std::map<std::string, Trail, std::less<>> trails_;
  MeshInstance3D* trail_add_mi_ = nullptr;
  MeshInstance3D* trail_smoke_mi_ = nullptr;
  // Kept across frames: they reuse the ribbons' storage.
  RibbonBuilder trail_cores_;
  RibbonBuilder trail_smokes_;
  bool trail_had_ = false;
  std::uint64_t trail_rebuilds_ = 0;
};

}  // namespace quarn
