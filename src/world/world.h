#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "arms/building_damage_world.h"
#include "core/rng.h"
#include "platform/ref.h"
#include "platform/render/directional_light3d.h"
#include "shell/shell_world.h"
#include "world/baked_city.h"
#include "world/fallback_dressing.h"
#include "world/world_registries.h"
#include "world/world_style.h"

namespace quarn {

class Environment;
class Material;
class MeshInstance3D;
class Mesh;
class Texture;
struct LandmarkFacade;
struct SignInstance;

// The rendered battlefield of one scene: it composes the look of the battle from the map and the
// user's settings, builds the sky and lights, the ground, the city and its dressing in twelve named
// stages, and is the parent of the battle's other 3D nodes (unit models, wrecks, fortifications, the
// objective markers). A change of time of day, colour preset or art-effects level recolours every
// registered material without rebuilding. Builds without a GL context; main thread only. Its code is
// split over world_*.cpp by stage.
class World : public ShellWorld, public BuildingDamageWorld {
 public:
  World();
  ~World() override;

  // ---- Life cycle and stages (world.cpp).
  void ready() override;
  void build_step(std::string_view name) override;
  ShellWorldStyle style_keys() const override;
  // Only on the three city maps: recomposes the style with `preset` as the time of day (the colour
  // preset and art-effects level read afresh) and applies it to everything registered.
  void apply_time_preset(std::string_view preset) override;

  const WorldStyle& style() const { return style_; }
  WorldRegistries& registries() { return registries_; }
  const WorldRegistries& registries() const { return registries_; }
  // True once the buildings stage has placed a baked city.
  bool baked_ok() const override { return baked_ok_; }
  // The world's own generator, seeded from the map id when the style is first composed.
  const Rng& rng() const { return rng_; }

  // ---- Sky, environment and lights (world_environment.cpp).
  Environment* env() const { return env_.get(); }
  DirectionalLight3D* sun() const { return sun_.get(); }
  DirectionalLight3D* fill_light() const { return fill_light_.get(); }
  const std::shared_ptr<Material>& sky_material() const { return sky_mat_; }
  bool sky_is_hdri() const { return sky_is_hdri_; }
  // The unit direction toward the sun; (0.3, 0.8, 0.5) before the sun exists.
  glm::vec3 _sun_light_dir() const;

  // ---- Objective markers (world_markers.cpp) and the battle's models (world_models.cpp).
  void build_objectives(const std::vector<Objective>& objectives) override;
  // Green when the owner is the viewer's side code, else red.
  void set_objective_owner(std::string_view objective_id, int owner, int viewer_side) override;
  void add_wreck_box(double x, double y, double z, double w, double h, double d, double facing) override;
  std::unique_ptr<ModelNode> build_model(const std::vector<ModelPart>& parts) override;
  void release_model(ModelNode& node) override;

  // ---- Building damage (world_damage.cpp): the damage texture reaches every building, street-life and
  // sign material registered by then; the ruin material follows the style's night and wetness.
  void set_building_damage_texture(const std::vector<std::uint8_t>& rgba, int width, int height) override;
  void upload_building_damage(const std::vector<std::uint8_t>& rgba) override;
  void set_ruin_material(const std::string& shader, const std::vector<std::string>& textures) override;
  void add_ruin(const std::string& name, const CpuMesh& mesh) override;
  void clear_ruins() override;
  const std::shared_ptr<Texture>& damage_texture() const { return damage_tex_; }

  // The marker colours, as linear colours of "#3ddc84" and "#d73723".
  static glm::vec3 marker_held_color();
  static glm::vec3 marker_lost_color();
  static constexpr float MARKER_TERMINAL_ALPHA = 0.22f;
  // A neon light's energy from the style's `neon_lights`, at build time and on every live update.
  static constexpr double NEON_LIGHT_BOOST = 1.65;
  static double neon_light_energy(double neon_lights, double energy_mult);

 private:
  // world.cpp
  void _init_style();
  WorldStyle _compose_style(std::string_view time_override = {}) const;
  void _build_all();
  void _apply_style_params();
  void _apply_registered_materials();
  std::shared_ptr<Texture> _texture(const std::filesystem::path& path, bool srgb);
  bool _is_time_map() const;
  // world_environment.cpp
  void _build_environment();
  void _apply_sky_material();
  void _apply_sky_uniforms();
  void _apply_environment();
  void _apply_lights();
  // world_ground.cpp
  void _build_ground();
  void _build_legacy_skirt();
  void _build_outer_world(double size);
  void _apply_terrain_style();
  void _apply_outer_style();
  // world_markers.cpp
  void _apply_marker_alpha(Material& material) const;
  // world_roads.cpp
  void _build_roads();
  std::shared_ptr<Material> _road_mat();
  // world_props.cpp
  void _build_street_props();
  // Loaded once per path; nothing for a file that does not load.
  std::shared_ptr<Mesh> _prop_mesh(const std::string& path);
  // world_signs.cpp
  void _build_signs();
  void _build_hero_billboards();
  void _add_sign_mesh(const std::vector<SignInstance>& signs, std::string name, double base);
  void _build_neon_spill();
  // world_landmarks.cpp
  void _build_landmarks();
  std::shared_ptr<Material> _lm_material(float roughness, float metallic);
  std::shared_ptr<Material> _lm_facade(const LandmarkFacade& facade);
  void _set_landmark_uniforms(Material& material);
  // world_buildings.cpp
  void _build_buildings();
  // The map's baked_lod.res, else its baked.res; nothing when neither is there or the file is refused.
  std::optional<BakedCity> _load_baked_city() const;
  void _spawn_baked_city(const BakedCity& city);
  void _spawn_far_proxy(MeshInstance3D& near, const std::shared_ptr<Mesh>& far, glm::vec3 origin);
  void _build_fallback_city();
  // The street-life material of every chunk, made once.
  const std::shared_ptr<Material>& _prop_material();
  // Registers a building material once and sets its uniforms; ignores all but shader materials.
  void _apply_building_material(const std::shared_ptr<Material>& material);
  void _set_building_uniforms(Material& material);
  void _set_tex_uniforms(Material& material);
  std::shared_ptr<Texture> _facade_texture(const std::string& name);
  void _apply_reflection_uniforms(Material& material);
  // world_dressing.cpp
  void _build_roof_equipment();
  void _build_trees();
  void _add_dressing(std::string name, const std::shared_ptr<Mesh>& mesh,
                     const std::vector<DressingInstance>& instances, bool cast_shadow);
  // world_debris.cpp
  void _build_debris();
  void _add_debris_mesh(const std::vector<float>& boxes, glm::vec3 color, std::string name);
  // world_models.cpp
  std::shared_ptr<Material> _model_material(double roughness, double metallic, bool unlit);

  WorldStyle style_;
  Rng rng_;
  bool baked_ok_ = false;
  WorldRegistries registries_;

  std::shared_ptr<Environment> env_;
  std::shared_ptr<Material> sky_mat_;
  bool sky_is_hdri_ = false;
  Ref<DirectionalLight3D> sun_;
  Ref<DirectionalLight3D> fill_light_;

  bool city_ground_ = false;
  std::map<std::filesystem::path, std::shared_ptr<Texture>> textures_;
  std::shared_ptr<Mesh> unit_box_;
  std::shared_ptr<Material> prop_mat_;
  std::shared_ptr<Texture> damage_tex_;
  std::shared_ptr<Material> ruin_mat_;
  Ref<Node3D> ruins_root_;
  std::shared_ptr<Mesh> marker_pole_;
  std::map<std::string, std::shared_ptr<Mesh>> prop_meshes_;
  std::map<std::tuple<double, double, bool>, std::shared_ptr<Material>> model_materials_;
};

}  // namespace quarn
