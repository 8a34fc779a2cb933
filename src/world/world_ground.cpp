// The "ground" stage: the terrain from the map's height function, textured from the map's ground and
// mask images, and around it the outer skirt with distant boxes; the legacy ground lies on one flat
// plane instead. Nothing without map data.

#include <filesystem>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/texture.h"
#include "sim/map_data.h"
#include "world/outer_world.h"
#include "world/string_hash.h"
#include "world/terrain_mesh.h"
#include "world/world.h"

namespace quarn {

namespace {

// Adds the ground nodes and keeps weak handles to their materials in registries_, so that style
// values can be written again without rebuilding geometry. _build_ground first settles
// city_ground_, then adds either the outer world or the legacy skirt, then the terrain, and runs
// the two style passes last. Those passes lock the handles and write only uniforms taken from
// style_, while textures and map size are set once at build time. The legacy skirt takes its
// colour and height at build time and leaves no handle behind.
constexpr std::uint64_t OUTER_SEED = 7331;
constexpr float LEGACY_SKIRT_SIZE = 260000.0f;
constexpr glm::vec3 LAND_DARK{0.07f, 0.068f, 0.062f};
constexpr glm::vec3 LAND_LIGHT{0.145f, 0.138f, 0.122f};
constexpr glm::vec3 DISTANT_BOX{0.115f, 0.108f, 0.098f};

// The parent takes ownership of the node, so the returned pointer is only borrowed. The material
// hangs on the surface, which keeps it alive after the caller's own pointer goes.
MeshInstance3D* add_surface_node(Node3D& parent, std::string name, Surface surface,
                                 const std::shared_ptr<Material>& material) {
  surface.material = material;
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(surface));
  mesh->release_after_upload = true;
  auto node = std::make_unique<MeshInstance3D>(std::move(name));
  node->mesh = std::move(mesh);
  node->cast_shadow = false;
  return parent.add_child(std::move(node));
}

}  // namespace

void World::_build_ground() {
  if (!map_data) return;
  std::error_code ignored;
  // The error_code overload makes a failed file check count as false instead of throwing. A map
  // whose mask is absent therefore takes the legacy branches below although is_legacy is false.
  city_ground_ = !map_data->is_legacy && !map_data->mask_path.empty() &&
                 std::filesystem::is_regular_file(map_data->mask_path, ignored);
  const double size = map_data->size_m;
  if (city_ground_) {
    _build_outer_world(size);
  } else {
    _build_legacy_skirt();
  }
  std::shared_ptr<Material> terrain;
  if (city_ground_) {
    terrain = Material::make_shader("terrain_city");
    terrain->set_texture("tGround", _texture(map_data->ground_path, true));
    // The second argument of _texture says whether the image holds colour. A mask holds data, so
    // it passes false here and in the other branch.
    terrain->set_texture("tMask", _texture(map_data->mask_path, false));
    terrain->set_texture("tGrass", _texture(data_path("assets/tex_grass.jpg"), true));
    terrain->set_texture("tAsph", _texture(data_path("assets/tex_asphalt.jpg"), true));
    terrain->set_uniform("u_water_anim", 1.0f);
  } else {
    terrain = Material::make_shader("terrain");
    terrain->set_texture("tGrass", _texture(data_path("assets/tex_grass.jpg"), true));
    terrain->set_texture("tAsph", _texture(data_path("assets/tex_asphalt.jpg"), true));
    terrain->set_texture("tDirt", _texture(data_path("assets/tex_dirt.jpg"), true));
    terrain->set_texture("tMask", _texture(data_path("assets/tex_mask.jpg"), false));
  }
  // Must be stored before the style passes below, because they reach the material only through
  // this handle.
  registries_.terrain_mat = terrain;
  add_surface_node(*this, "Terrain",
                   terrain_surface(*map_data, city_ground_ ? CITY_TERRAIN_SEG : LEGACY_TERRAIN_SEG), terrain);
  _apply_terrain_style();
  _apply_outer_style();
}

void World::_build_legacy_skirt() {
  // Half is 130000, so with a map size of 8000 the centre is 4000 and the plane runs from -126000
  // to 134000 on both axes.
  const float half = LEGACY_SKIRT_SIZE / 2.0f;
  const auto centre = static_cast<float>(map_data->size_m / 2.0);
  // The plane has no hole under the map, so it stays hidden there only while this height is below
  // the terrain.
  const auto y = static_cast<float>(style_.number("skirt_y", -2.0));
  Surface plane;
  plane.positions = {{centre - half, y, centre - half},
                     {centre + half, y, centre - half},
                     {centre + half, y, centre + half},
                     {centre - half, y, centre + half}};
  plane.normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
  // Clockwise as seen from above.
  plane.indices = {0, 1, 3, 1, 2, 3};
  auto material = Material::make_unshaded();
  // linear_color decodes the style value from sRGB, whereas the shader uniforms in this stage get
  // style_.color as stored.
  material->albedo = glm::vec4(style_.linear_color("skirt"), 1.0f);
  add_surface_node(*this, "Skirt", std::move(plane), material);
}

// Adds two nodes, the skirt surface and one instanced box mesh. Both are built from the same
// skirt_y, so the boxes and the skirt agree on the height.
void World::_build_outer_world(double size) {
  const double skirt_y = style_.number("skirt_y", -2.0);
  auto skirt = Material::make_shader("outer_skirt");
  skirt->set_texture("tMask", _texture(map_data->mask_path, false));
  skirt->set_texture("tGround", _texture(map_data->ground_path, true));
  skirt->set_uniform("u_size", static_cast<float>(size));
  registries_.outer_skirt_mat = skirt;
  add_surface_node(*this, "OuterSkirt", outer_skirt_surface(*map_data, skirt_y), skirt);

  // The seed depends on the map id alone, so loading the same map again starts from the same seed.
  // The generator is local, so the boxes draw nothing from rng_, which the wall signs use.
  Rng rng(OUTER_SEED + string_hash32(map_data->map_id));
  const std::vector<glm::mat4> boxes = distant_box_transforms(*map_data, skirt_y, rng);
  auto city = Material::make_shader("outer_city");
  city->set_uniform("u_size", static_cast<float>(size));
  registries_.outer_city_mat = city;
  auto instances = std::make_shared<MultiMesh>();
  // The mesh is a box of side 1, so each instance transform alone gives a box its size and place.
  instances->mesh = make_box_mesh({1.0f, 1.0f, 1.0f}, city);
  instances->set_instance_count(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) instances->set_instance_transform(i, boxes[i]);
  auto node = std::make_unique<MultiMeshInstance3D>("OuterCity");
  node->multimesh = std::move(instances);
  node->cast_shadow = false;
  add_child(std::move(node));
}

void World::_apply_terrain_style() {
  const std::shared_ptr<Material> terrain = registries_.terrain_mat.lock();
  // Legacy terrain is registered too but takes none of these uniforms, hence the test of the flag
  // beside the test for an expired handle.
  if (!terrain || !city_ground_) return;
  terrain->set_uniform("u_water_deep", style_.color("water_deep"));
  terrain->set_uniform("u_water_shallow", style_.color("water_shallow"));
  terrain->set_uniform("u_water_foam", style_.color("water_foam"));
  terrain->set_uniform("u_tint", style_.color("tint", glm::vec3(1.0f)));
  terrain->set_uniform("u_wetness", static_cast<float>(style_.number("wetness", 0.0)));
  terrain->set_uniform("u_night", static_cast<float>(style_.number("night", 0.0)));
  terrain->set_uniform("u_sky_zenith", style_.color("sky_zenith"));
  terrain->set_uniform("u_sky_horizon", style_.color("sky_horizon"));
  terrain->set_uniform("u_reflect_col", style_.color("reflect_col"));
}

// Only _build_outer_world fills these two handles, so on legacy ground both locks fail and nothing
// is written.
void World::_apply_outer_style() {
  const auto brightness = static_cast<float>(style_.number("bld_brightness", 1.0));
  const auto night = static_cast<float>(style_.number("night", 0.0));
  if (const auto skirt = registries_.outer_skirt_mat.lock()) {
    skirt->set_uniform("u_water_deep", style_.color("water_deep"));
    skirt->set_uniform("u_water_shallow", style_.color("water_shallow"));
    // The brightness scales the constant directly: at 0.5 the red part of LAND_DARK goes from 0.07
    // to 0.035.
    skirt->set_uniform("u_land_dark", LAND_DARK * brightness);
    skirt->set_uniform("u_land_light", LAND_LIGHT * brightness);
    skirt->set_uniform("u_fog_color", style_.color("fog_color"));
    skirt->set_uniform("u_horizon", style_.color("sky_horizon"));
    skirt->set_uniform("u_sun_color", style_.color("sun_color"));
    // This fallback differs from the one the boxes use below, so a style without sky_glow_color
    // gives the skirt and the boxes different glows.
    skirt->set_uniform("u_city_glow", style_.color("sky_glow_color", {0.85f, 0.45f, 0.25f}));
    skirt->set_uniform("u_night", night);
    skirt->set_uniform("u_wetness", static_cast<float>(style_.number("wetness", 0.0)));
  }
  if (const auto city = registries_.outer_city_mat.lock()) {
    city->set_uniform("u_color", DISTANT_BOX * brightness);
    city->set_uniform("u_glow", style_.color("sky_glow_color", {0.88f, 0.6f, 0.32f}));
    city->set_uniform("u_horizon", style_.color("sky_horizon"));
    city->set_uniform("u_fog_color", style_.color("fog_color"));
    city->set_uniform("u_night", night);
  }
}

}  // namespace quarn
