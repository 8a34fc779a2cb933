// The "roof_equipment" and "trees" stages: the box city's roof units, water towers and masts and the
// map's trees, each kind one instanced mesh. A baked city carries its own and skips both.

#include <cmath>

#include "geom/mesh_builder.h"
#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "shell/scene_model_node.h"
#include "sim/map_data.h"
#include "world/fallback_dressing.h"
#include "world/outer_world.h"
#include "world/world.h"

namespace quarn {

namespace {

// Models a few props from simple solids and scatters them over the box city. The model functions
// build in sRGB, linear_colors converts the vertex colours, and _add_dressing turns a list of
// DressingInstance into one instanced node. Both stages depend on baked_ok_, so they must run
// after the buildings stage has settled it.
constexpr glm::vec4 WOOD{0.37f, 0.26f, 0.18f, 1.0f};
constexpr glm::vec4 TOWER_STEEL{0.24f, 0.24f, 0.25f, 1.0f};
constexpr glm::vec4 MAST_STEEL{0.55f, 0.56f, 0.58f, 1.0f};
constexpr glm::vec4 BARK{0.26f, 0.19f, 0.13f, 1.0f};
constexpr glm::vec4 CANOPY_LOW{0.14f, 0.28f, 0.12f, 1.0f};
constexpr glm::vec4 CANOPY_HIGH{0.34f, 0.54f, 0.2f, 1.0f};
constexpr double PI = 3.141592653589793;

// Alpha is not a colour and passes through unconverted.
glm::vec4 linear(const glm::vec4& c) {
  return {srgb_to_linear(glm::vec3(c)), c.a};
}

// The builder's colours are sRGB like every colour of the world's tables; the lit material wants them
// linear.
CpuMesh linear_colors(CpuMesh mesh) {
  for (CpuSurface& surface : mesh.surfaces) {
    for (glm::vec4& c : surface.colors) c = linear(c);
  }
  return mesh;
}

// Stacked upwards from y = 0, so an instance position is the point where the tower stands. Parts
// overlap slightly to leave no gaps: the legs reach 2.7, the platform spans 2.59 to 2.81 and the
// tank starts at 2.8.
CpuMesh water_tower_model() {
  MeshBuilder b;
  for (int k = 0; k < 4; ++k) {
    // Four legs a quarter turn apart, the whole ring turned by 0.4 radians.
    const double angle = 0.4 + k * PI / 2.0;
    const glm::vec3 foot(static_cast<float>(1.15 * std::cos(angle)), 1.35f,
                         static_cast<float>(1.15 * std::sin(angle)));
    b.add_box(foot, {0.22f, 2.7f, 0.22f}, glm::mat3(1.0f), TOWER_STEEL);
  }
  b.add_box({0.0f, 2.7f, 0.0f}, {3.1f, 0.22f, 3.1f}, glm::mat3(1.0f), darkened(TOWER_STEEL, 0.15f));
  b.add_cylinder({0.0f, 2.8f, 0.0f}, {0.0f, 5.6f, 0.0f}, 1.55f, 1.5f, 10, WOOD, lightened(WOOD, 0.1f));
  // The roof starts at radius 1.72 over a tank top of 1.5, which leaves an overhang of 0.22.
  b.add_cylinder({0.0f, 5.6f, 0.0f}, {0.0f, 6.5f, 0.0f}, 1.72f, 0.08f, 10, darkened(WOOD, 0.25f),
                 lightened(WOOD, 0.05f));
  return b.build_mesh();
}

// The mast is exactly 1 high, so the vertical scale of an instance is its height.
CpuMesh mast_model() {
  MeshBuilder b;
  b.add_cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.15f, 0.1f, 4, MAST_STEEL,
                 lightened(MAST_STEEL, 0.1f));
  return b.build_mesh();
}

// The canopy hangs above the origin and has no trunk of its own. It shares its instance list with
// trunk_model, so both must be built around the same origin and in the same proportions.
CpuMesh canopy_model() {
  MeshBuilder b;
  b.add_sphere({0.0f, 8.2f, 0.0f}, {3.9f, 4.2f, 3.9f}, 4, 7, CANOPY_LOW, CANOPY_HIGH);
  b.add_sphere({2.1f, 6.9f, 1.0f}, {2.9f, 3.0f, 2.9f}, 4, 6, darkened(CANOPY_LOW, 0.08f),
               darkened(CANOPY_HIGH, 0.05f));
  b.add_sphere({-1.9f, 7.0f, -1.2f}, {2.7f, 2.8f, 2.7f}, 4, 6, darkened(CANOPY_LOW, 0.05f), CANOPY_HIGH);
  return b.build_mesh();
}

CpuMesh trunk_model() {
  MeshBuilder b;
  // The top at 6.4 ends inside the main canopy sphere, whose centre is at 8.2, so the cut end is
  // hidden. Shortening the trunk or raising the canopy can open a gap.
  b.add_cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 6.4f, 0.0f}, 0.5f, 0.28f, 6, BARK, lightened(BARK, 0.12f), false);
  return b.build_mesh();
}

}  // namespace

void World::_add_dressing(std::string name, const std::shared_ptr<Mesh>& mesh,
                          const std::vector<DressingInstance>& instances, bool cast_shadow) {
  // An empty list adds no node, so callers can pass their results on unchecked.
  if (instances.empty()) return;
  auto multimesh = std::make_shared<MultiMesh>();
  multimesh->mesh = mesh;
  multimesh->set_instance_count(instances.size());
  for (std::size_t k = 0; k < instances.size(); ++k) {
    const DressingInstance& d = instances[k];
    multimesh->set_instance_transform(k, box_instance_transform(d.position, d.scale, d.yaw));
    // Instance colours are sRGB as well and are converted here; callers must not convert them
    // beforehand.
    multimesh->set_instance_color(k, glm::vec4(srgb_to_linear(d.color), 1.0f));
  }
  auto node = std::make_unique<MultiMeshInstance3D>(std::move(name));
  node->multimesh = std::move(multimesh);
  node->cast_shadow = cast_shadow;
  add_child(std::move(node));
}

void World::_build_roof_equipment() {
  if (baked_ok_ || !map_data) return;
  const RoofDressing roofs = fallback_roof_dressing(*map_data, style_.number("water_tower_prob", 0.2));
  auto unit_material = Material::make_pbr(0.82f, 0.15f);
  _add_dressing("RoofUnits", make_box_mesh({1.0f, 1.0f, 1.0f}, unit_material), roofs.units, true);
  _add_dressing("WaterTowers",
                upload_mesh(linear_colors(water_tower_model()), Material::make_pbr(0.85f, 0.0f)),
                roofs.towers, true);
  _add_dressing("Masts", upload_mesh(linear_colors(mast_model()), Material::make_pbr(0.45f, 0.65f)),
                roofs.masts, true);
}

void World::_build_trees() {
  if (baked_ok_ || !map_data) return;
  std::vector<double> tree_colors;
  if (const StyleValue* value = style_.find("tree_colors")) {
    // The style value can hold other types. If it is absent or not a list of numbers, tree_colors
    // stays empty and fallback_trees gets an empty list.
    if (const auto* list = std::get_if<std::vector<double>>(value)) tree_colors = *list;
  }
  const std::vector<DressingInstance> trees = fallback_trees(*map_data, tree_colors);
  // Returns before the two models are built and uploaded for nothing.
  if (trees.empty()) return;
  auto canopy_material = Material::make_pbr(0.92f, 0.0f);
  // Back faces are drawn too, so the canopy does not vanish when seen from inside.
  canopy_material->cull = CullMode::Disabled;
  _add_dressing("TreeCanopies", upload_mesh(linear_colors(canopy_model()), canopy_material), trees, true);
  std::vector<DressingInstance> trunks = trees;
  // The instance colour is meant for the leaves. White stays 1 after conversion to linear, so the
  // trunks keep their bark colour, while position, scale and yaw remain those of the canopy.
  for (DressingInstance& trunk : trunks) trunk.color = glm::vec3(1.0f);
  // Trunks cast no shadow; a tree's shadow comes from its canopy alone.
  _add_dressing("TreeTrunks", upload_mesh(linear_colors(trunk_model()), Material::make_pbr(0.95f, 0.0f)),
                trunks, false);
}

}  // namespace quarn
