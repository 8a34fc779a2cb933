// The "buildings" stage: on a city map the chunk meshes of its baked city, each with a far proxy
// where the file has one; where no baked city can be used (the legacy map, a missing or refused file,
// a file without building meshes) the box city: one instanced box, a box per tier of each building,
// drawn with the building shader. Also the building materials' shared uniforms.

#include <algorithm>
#include <optional>

#include "core/files.h"
#include "core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "sim/map_data.h"
#include "world/baked_city.h"
#include "world/baked_vertex_coding.h"
#include "world/building_shell.h"
#include "world/outer_world.h"
#include "world/world.h"

namespace quarn {

namespace {

// Chooses how the city's buildings come into the scene and keeps their materials in step with the
// style. _build_buildings first asks _load_baked_city for a city and gives it to
// _spawn_baked_city; every other outcome ends in _build_fallback_city, which works from map
// records alone. Materials of baked meshes pass through _apply_building_material, which enters
// them in registries_.bld_mats, the same registry through which the damage texture is later bound.
// The outcome is left in baked_ok_, which the roof equipment and tree stages read, so this stage
// has to run before them.
constexpr double DEFAULT_WINDOW_GLOW = 0.3;
// Near meshes end at 2600 with a margin of 320, and their proxies begin at 2600 - 320 = 2280 with
// the same margin. _spawn_far_proxy derives both ranges from these two constants, so changing one
// here keeps the pair matched.
constexpr float FAR_LOD_DIST = 2600.0f;
constexpr float FAR_LOD_FADE = 320.0f;
constexpr float NORMAL_STRENGTH = 0.18f;

// A chunk without buildings has a null entry, so a non-empty list proves nothing; one real mesh is
// enough. An empty list gives false.
bool has_building_meshes(const BakedCity& city) {
  return std::any_of(city.bld.begin(), city.bld.end(), [](const auto& mesh) { return mesh != nullptr; });
}

}  // namespace

void World::_build_buildings() {
  if (!map_data) return;
  if (!map_data->is_legacy) {
    std::optional<BakedCity> city = _load_baked_city();
    // A city that loads but holds only trees fails the second test and is dropped whole. baked_ok_
    // is then not set here, so the dressing stages can still supply trees.
    if (city && has_building_meshes(*city)) {
      _spawn_baked_city(*city);
      // Set only after the chunks are in the scene. _build_roof_equipment and _build_trees return
      // early on it, which prevents a second set of trees and roof units on top of the baked ones.
      baked_ok_ = true;
      return;
    }
  }
  _build_fallback_city();
}

std::optional<BakedCity> World::_load_baked_city() const {
  std::error_code ec;
  // Order is preference: the first name that exists decides the result. If baked_lod.res exists
  // but is refused, baked.res is not tried and the caller gets an empty optional.
  for (const char* name : {"baked_lod.res", "baked.res"}) {
    const std::filesystem::path path = map_data->base_dir / name;
    // With the error_code overload a failing file system query does not throw; it returns false
    // and the name is skipped like a missing file.
    if (!std::filesystem::exists(path, ec)) continue;
    std::string error;
    std::optional<BakedCity> city = BakedCity::load(path, &error);
    if (!city) log_warn("baked city {} refused ({}); building the box city", path.string(), error);
    return city;
  }
  return std::nullopt;
}

void World::_spawn_baked_city(const BakedCity& city) {
  // Static and large: once on the GPU the chunk meshes keep no copy on the CPU.
  for (const auto* list : {&city.bld, &city.trees, &city.far, &city.far_trees}) {
    for (const std::shared_ptr<Mesh>& mesh : *list) {
      if (mesh) mesh->release_after_upload = true;
    }
  }
  // Index i ties the lists together: origins[i], bld[i] and trees[i] belong to the same chunk, so
  // bld and trees must hold an entry, possibly null, for each chunk.
  for (std::size_t i = 0; i < city.chunk_count(); ++i) {
    const glm::vec3 origin = city.origins[i];
    if (const auto& mesh = city.bld[i]) {
      auto node = std::make_unique<MeshInstance3D>("BakedChunk" + std::to_string(i));
      node->position = origin;
      node->mesh = mesh;
      node->cast_shadow = true;
      // Surface 0 carries the building material, so a non-null chunk mesh must have at least one
      // surface.
      _apply_building_material(mesh->surface(0).material);
      // Surface 1, where present, is switched to the one shared prop material. Because all chunks
      // then point at the same object, binding damage to prop_mat_ once reaches all of them.
      if (mesh->surface_count() > 1 && mesh->surface(1).material != _prop_material()) {
        mesh->set_surface_material(1, _prop_material());
      }
      // Taken before the move because node is null afterwards. Moving the unique_ptr does not move
      // the instance itself, so the reference still serves for the proxy set up below.
      MeshInstance3D& near = *node;
      add_child(std::move(node));
      // The far mesh is looked up only inside the near mesh's branch, so a chunk with a far mesh
      // but no near one shows nothing.
      if (const auto& far = city.far_of(i)) _spawn_far_proxy(near, far, origin);
    }
    if (const auto& mesh = city.trees[i]) {
      auto node = std::make_unique<MeshInstance3D>("BakedTrees" + std::to_string(i));
      node->position = origin;
      node->mesh = mesh;
      node->cast_shadow = false;
      MeshInstance3D& near = *node;
      add_child(std::move(node));
      if (const auto& far = city.far_trees_of(i)) _spawn_far_proxy(near, far, origin);
    }
  }
}

void World::_spawn_far_proxy(MeshInstance3D& near, const std::shared_ptr<Mesh>& far, glm::vec3 origin) {
  near.visibility_range.end = FAR_LOD_DIST;
  near.visibility_range.end_margin = FAR_LOD_FADE;
  near.visibility_range.fade = true;
  auto proxy = std::make_unique<MeshInstance3D>(near.name() + "Far");
  proxy->position = origin;
  proxy->mesh = far;
  proxy->cast_shadow = false;
  proxy->visibility_range.begin = FAR_LOD_DIST - FAR_LOD_FADE;
  proxy->visibility_range.begin_margin = FAR_LOD_FADE;
  proxy->visibility_range.fade = true;
  const auto& material = far->surface(0).material;
  // Tree proxies come through here too; only a shader material receives the building uniforms.
  if (material && material->kind == MaterialKind::Shader) _apply_building_material(material);
  add_child(std::move(proxy));
}

// Creates the material on first use and returns the same one afterwards. Damage starts switched
// off, as there may be no texture to sample yet.
const std::shared_ptr<Material>& World::_prop_material() {
  if (!prop_mat_) {
    prop_mat_ = Material::make_shader("city_prop_baked");
    prop_mat_->set_uniform("u_damage_on", 0.0f);
  }
  return prop_mat_;
}

void World::_apply_building_material(const std::shared_ptr<Material>& material) {
  if (!material || material->kind != MaterialKind::Shader) return;
  // The damage switch is cleared only when add returns true. On a repeated call that returns false
  // it stays untouched, so refreshing the style does not turn off damage that is already bound.
  if (registries_.bld_mats.add(material)) material->set_uniform("u_damage_on", 0.0f);
  _set_building_uniforms(*material);
}

// Copies the style's current values into the material, so a later style change shows only after
// another call.
void World::_set_building_uniforms(Material& m) {
  m.set_uniform("u_window_glow", static_cast<float>(style_.number("window_glow", 0.1)));
  m.set_uniform("u_night", static_cast<float>(style_.number("night")));
  m.set_uniform("u_wetness", static_cast<float>(style_.number("wetness")));
  m.set_uniform("u_sky_zenith", style_.color("sky_zenith"));
  m.set_uniform("u_sky_horizon", style_.color("sky_horizon"));
  m.set_uniform("u_reflect_col", style_.color("reflect_col"));
  m.set_uniform("u_facade_bright", static_cast<float>(style_.number("facade_bright", 0.94)));
  m.set_uniform("u_quality", static_cast<float>(style_.number("fx_quality", 1.0)));
  _set_tex_uniforms(m);
  _apply_reflection_uniforms(m);
}

void World::_set_tex_uniforms(Material& m) {
  static const std::pair<const char*, const char*> FACADE_IMAGES[] = {
      {"tFacadeColor", "facade_atlas_color"},
      {"tFacadeNormal", "facade_atlas_normal"},
      {"tFacadeOrm", "facade_atlas_orm"}};
  for (const auto& [uniform, image] : FACADE_IMAGES) {
    // An image that yields no texture leaves its uniform as it was, and the remaining images are
    // still tried.
    if (auto texture = _facade_texture(image)) m.set_texture(uniform, std::move(texture));
  }
}

std::shared_ptr<Texture> World::_facade_texture(const std::string& name) {
  // The flag is true for the colour atlas alone; the normal and ORM atlases hold data rather than
  // colours.
  return _texture(data_path("assets/facades/" + name + ".jpg"), name == "facade_atlas_color");
}

void World::_apply_reflection_uniforms(Material& m) {
  const std::string map_id = map_data ? map_data->map_id : "";
  const std::string preset = style_.text("time_preset", "golden");
  // The name joins map and time of day: map id "harbour" with preset "golden" gives
  // harbour_golden.jpg.
  const std::filesystem::path image = data_path("assets/reflections/" + map_id + "_" + preset + ".jpg");
  std::error_code ec;
  std::shared_ptr<Texture> reflection;
  if (style_.number("fx_refl") > 0.5 && std::filesystem::exists(image, ec))
    reflection = _texture(image, true);
  if (reflection) {
    // The panorama's top row looks straight up, its bottom row straight down: no wrapping between them.
    reflection->repeat = false;
    m.set_texture("tCityRefl", reflection);
  }
  // Written in both cases. A material that had a panorama earlier may still hold that texture, and
  // 0 tells the shader not to use it.
  m.set_uniform("u_use_city_refl", reflection ? 1.0f : 0.0f);
  const double night = style_.number("night");
  // The direction comes from the sun node, or from a fixed fallback while there is none, so the
  // sun must be turned before this call for reflections to follow it.
  m.set_uniform("u_sun_dir", _sun_light_dir());
  m.set_uniform("u_sun_color", style_.color("sun_color"));
  // Night dims the glint without removing it: with energy 1.4 it is 1.4 * 1.0 * 0.3 = 0.42 by day
  // and 1.4 * 0.28 * 0.3 = 0.1176 at night 1.
  m.set_uniform("u_sun_glint",
                static_cast<float>(style_.number("sun_energy", 1.4) * (1.0 - 0.72 * night) * 0.3));
  m.set_uniform("u_city_glow", style_.color("sky_glow_color", {0.85f, 0.5f, 0.35f}));
  m.set_uniform("u_city_glow_strength", static_cast<float>(style_.number("sky_glow_strength", 0.0)));
  m.set_uniform("u_ground_ref", style_.color("skirt", {0.03f, 0.04f, 0.05f}));
  m.set_uniform("u_normal_strength", NORMAL_STRENGTH);
}

// Collects all tiers first and sizes the instance buffer afterwards, since the number of boxes is
// not known from the building count. Needs map_data, which _build_buildings has checked.
void World::_build_fallback_city() {
  const int count = map_data->building_count();
  if (count == 0) return;
  const double brightness = style_.number("bld_brightness", 1.0);
  struct Box {
    glm::mat4 transform;
    glm::vec4 color;
    glm::vec4 custom;
  };
  std::vector<Box> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const BuildingRecord b = building_record(*map_data, i);
    const std::vector<ShellTier> tiers = shell_tiers(b.h);
    if (tiers.empty()) continue;
    // The ground is sampled once, at the building's centre, and all its tiers stack from this one
    // base.
    const double base = map_data->gy(b.x, b.z) - SHELL_SINK;
    const ShellLook look = shell_look(*map_data, i, brightness);
    const glm::vec4 color(glm::vec3(look.facade), 1.0f);
    // Packs the roof colour into rgb and the facade style into alpha, using the baked city's own
    // style coding.
    const glm::vec4 custom(glm::vec3(look.roof),
                           static_cast<float>(BakedVertexCoding::style_alpha(look.style)));
    for (const ShellTier& tier : tiers) {
      // Boxes are placed by their centre, hence the half height: base 10, bottom 20 and height 30
      // give y = 45, a box from 30 to 60. The tier scale narrows width and depth but not height.
      const glm::vec3 centre(b.x, base + tier.bottom + tier.height / 2.0, b.z);
      const glm::vec3 size(b.w * tier.scale, tier.height, b.d * tier.scale);
      boxes.push_back({box_instance_transform(centre, size, static_cast<float>(b.rot)), color, custom});
    }
  }
  if (boxes.empty()) return;
  auto material = Material::make_shader("building");
  material->set_uniform("u_window_glow",
                        static_cast<float>(style_.number("window_glow", DEFAULT_WINDOW_GLOW)));
  auto instances = std::make_shared<MultiMesh>();
  // The cube has sides of 1, so the scale in each instance transform is directly the size of the
  // tier.
  instances->mesh = make_box_mesh({1.0f, 1.0f, 1.0f}, material);
  instances->set_instance_count(boxes.size());
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    instances->set_instance_transform(k, boxes[k].transform);
    instances->set_instance_color(k, boxes[k].color);
    instances->set_instance_custom(k, boxes[k].custom);
  }
  auto node = std::make_unique<MultiMeshInstance3D>("FallbackCity");
  node->multimesh = std::move(instances);
  node->cast_shadow = true;
  add_child(std::move(node));
}

}  // namespace quarn
