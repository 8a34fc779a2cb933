// Objective markers: an outline wall, corner beacons and a centre pole per objective, all sharing one
// material that turns green or red as the objective changes hands.

#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "shell/scene_model_node.h"
#include "sim/map_data.h"
#include "sim/objective.h"
#include "world/objective_marker.h"
#include "world/world.h"

namespace quarn {

namespace {

// Gives each objective a group node whose parts share one material, so that a change of owner
// recolours them together. build_objectives leaves a weak handle to that material under the
// objective id, and set_objective_owner finds it there and writes a new albedo without touching a
// mesh. The box and pole meshes are made on first use and then shared by the objectives. Both
// marker colours are given as 8-bit sRGB and converted to linear here.
glm::vec3 linear_rgb8(int r, int g, int b) {
  return srgb_to_linear(glm::vec3(r, g, b) / 255.0f);
}

MeshInstance3D* add_marker_part(Node3D& group, std::string name, std::shared_ptr<Mesh> mesh,
                                const std::shared_ptr<Material>& material, const glm::vec3& position) {
  auto node = std::make_unique<MeshInstance3D>(std::move(name));
  node->mesh = std::move(mesh);
  // The material goes on the node and not on the mesh, because the box and pole meshes are shared
  // by objectives that each need their own colour.
  node->material_override = material;
  node->cast_shadow = false;
  node->position = position;
  return group.add_child(std::move(node));
}

}  // namespace

glm::vec3 World::marker_held_color() {
  return linear_rgb8(0x3d, 0xdc, 0x84);
}
glm::vec3 World::marker_lost_color() {
  return linear_rgb8(0xd7, 0x37, 0x23);
}

void World::build_objectives(const std::vector<Objective>& objectives) {
  using Shape = ObjectiveMarkerShape;
  // Without map data the ground counts as flat at height 0, so markers can still be built.
  const GroundHeight ground = [this](double x, double z) { return map_data ? map_data->gy(x, z) : 0.0; };
  if (!unit_box_) unit_box_ = make_box_mesh();
  if (!marker_pole_) {
    MeshBuilder pole;
    pole.add_cylinder({0.0f, 0.0f, 0.0f}, {0.0f, Shape::POLE_HEIGHT, 0.0f}, Shape::POLE_RADIUS,
                      Shape::POLE_RADIUS, Shape::POLE_SIDES, glm::vec4(1.0f), glm::vec4(1.0f));
    marker_pole_ = upload_mesh(pole.build_mesh(), nullptr);
  }
  for (const Objective& objective : objectives) {
    auto material = Material::make_unshaded();
    // A marker shows the lost colour until set_objective_owner is called for it.
    material->albedo = glm::vec4(marker_lost_color(), 1.0f);
    material->cull = CullMode::Disabled;
    material->ambient_light = false;
    material->receive_shadows = false;
    _apply_marker_alpha(*material);
    registries_.obj_mats[objective.id] = material;

    auto* group = add_child(std::make_unique<Node3D>("Objective " + objective.id));
    const std::array<GroundPoint, 4> corners = _zone_corners_world(objective);
    add_marker_part(*group, "Outline", upload_mesh(objective_outline_mesh(corners, ground), nullptr),
                    material, {});
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const GroundPoint& c = corners[k];
      // The beacon is raised by half its height so that it stands on the ground. The pole needs no
      // such lift, as its mesh starts at y = 0.
      auto* beacon = add_marker_part(*group, "Beacon " + std::to_string(k), unit_box_, material,
                                     glm::vec3(c.x, ground(c.x, c.z) + Shape::BEACON_HEIGHT / 2.0, c.z));
      beacon->scale = {Shape::BEACON_SIDE, Shape::BEACON_HEIGHT, Shape::BEACON_SIDE};
    }
    add_marker_part(*group, "Pole", marker_pole_, material,
                    glm::vec3(objective.x, ground(objective.x, objective.z), objective.z));
  }
}

// The colour is relative to the viewer: only an owner equal to viewer_side shows as held, and any
// other value shows as lost. An unknown id or an expired material is ignored.
void World::set_objective_owner(std::string_view objective_id, int owner, int viewer_side) {
  const auto found = registries_.obj_mats.find(objective_id);
  if (found == registries_.obj_mats.end()) return;
  const std::shared_ptr<Material> material = found->second.lock();
  if (!material) return;
  material->albedo =
      glm::vec4(owner == viewer_side ? marker_held_color() : marker_lost_color(), material->albedo.a);
  _apply_marker_alpha(*material);
}

// 22% opaque and blended under the "terminal" preset, opaque otherwise; the colour stays.
void World::_apply_marker_alpha(Material& material) const {
  const bool terminal = style_.text("time_preset") == "terminal";
  material.blend = terminal ? BlendMode::Alpha : BlendMode::Opaque;
  // A see-through marker that wrote depth could hide things drawn after it. Each of the three
  // values is set in both cases, so leaving the preset restores the opaque state.
  material.depth_write = !terminal;
  material.albedo.a = terminal ? MARKER_TERMINAL_ALPHA : 1.0f;
}

}  // namespace quarn
