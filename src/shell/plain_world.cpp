/*
 * Builds a simple battlefield from map data: light and fog, a ground mesh, boxes for buildings,
 * and coloured objective markers. The static parts are built in named steps, run together by
 * ready() or one by one by a caller that set defer_build. Objectives, wrecks and unit models are
 * added later on request. Ground, buildings, wrecks and models share the lit material and carry
 * their colours in the vertices, while each marker has a material of its own that can be
 * recoloured.
 */
#include "shell/plain_world.h"

#include <algorithm>
#include <cmath>

#include "geom/mesh_builder.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/environment.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/world_environment.h"
#include "shell/scene_model_node.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/objective.h"

namespace quarn {

namespace {

// Cells along one side of the map. The count is fixed, so the cell size grows with the map: 8000 m
// gives cells of 50 m.
constexpr int GROUND_CELLS = 160;
constexpr float MARKER_POST_H = 60.0f;
const glm::vec4 LAND{0.26f, 0.29f, 0.21f, 1.0f};
const glm::vec4 WATER{0.10f, 0.22f, 0.32f, 1.0f};

// The parent owns the new node; the returned pointer is valid only as long as the node stays in
// the tree.
MeshInstance3D* add_mesh(Node3D& parent, const char* name, const MeshBuilder& builder,
                         const std::shared_ptr<Material>& material) {
  auto node = std::make_unique<MeshInstance3D>(name);
  node->mesh = upload_mesh(builder.build_mesh(), material);
  return parent.add_child(std::move(node));
}

}  // namespace

PlainWorld::PlainWorld() : lit_(Material::make_pbr(0.9f, 0.0f)) {}

void PlainWorld::ready() {
  // With defer_build set, nothing is built here and the caller must run the steps through
  // build_step.
  if (defer_build) return;
  for (const std::string_view step : STEPS) build_step(step);
}

// An unknown name does nothing. Steps are not guarded against repetition: a second "ground" would
// add a second mesh.
void PlainWorld::build_step(std::string_view name) {
  if (name == "environment") build_environment();
  if (name == "ground") build_ground();
  if (name == "buildings") build_buildings();
}

void PlainWorld::build_environment() {
  auto environment = std::make_shared<Environment>();
  environment->ambient_color = {0.42f, 0.45f, 0.52f};
  environment->ambient_energy = 0.45f;
  environment->fog = true;
  environment->fog_color = {0.62f, 0.66f, 0.72f};
  environment->fog_density = 0.00005f;
  environment->fog_sky_affect = 0.2f;
  auto node = std::make_unique<WorldEnvironment>("Environment");
  node->environment = std::move(environment);
  add_child(std::move(node));
  auto sun = std::make_unique<DirectionalLight3D>("Sun");
  sun->color = {1.0f, 0.93f, 0.82f};
  sun->energy = 0.8f;
  sun->rotation = {-0.85f, 0.6f, 0.0f};
  add_child(std::move(sun));
}

void PlainWorld::build_ground() {
  // map_data must be set before this step runs; without it the world has no ground, though sky and
  // sun are still built.
  if (!map_data) return;
  const auto size = static_cast<float>(map_data->size_m);
  const float cell = size / GROUND_CELLS;
  MeshBuilder builder;
  // Neighbouring cells compute a shared corner from the same indices, so they get the same height
  // and the ground has no cracks. Indices run from 0 to GROUND_CELLS inclusive.
  const auto corner = [&](int i, int j) {
    const float x = static_cast<float>(i) * cell;
    const float z = static_cast<float>(j) * cell;
    return glm::vec3(x, static_cast<float>(map_data->gy(x, z)), z);
  };
  // Water is tested per corner, so a shoreline blends from one colour to the other across a cell.
  const auto color_at = [&](const glm::vec3& p) { return map_data->is_water(p.x, p.z) ? WATER : LAND; };
  for (int j = 0; j < GROUND_CELLS; ++j) {
    for (int i = 0; i < GROUND_CELLS; ++i) {
      // The corners go round the cell in the order a, b, c, d, which sets the winding and so the
      // side the ground faces. Swapping b and d would turn it over.
      const glm::vec3 a = corner(i, j);
      const glm::vec3 b = corner(i, j + 1);
      const glm::vec3 c = corner(i + 1, j + 1);
      const glm::vec3 d = corner(i + 1, j);
      builder.add_quad(a, b, c, d, color_at(a), color_at(b), color_at(c), color_at(d));
    }
  }
  add_mesh(*this, "Ground", builder, lit_);
}

void PlainWorld::build_buildings() {
  if (!map_data || map_data->builds.empty()) return;
  // The buildings go into one mesh, uploaded once, instead of a node for each.
  MeshBuilder builder;
  const std::vector<float>& b = map_data->builds;
  // The bound leaves out an incomplete record at the end of the array, so the reads below stay
  // inside it.
  for (std::size_t i = 0; i + MapData::BUILD_STRIDE <= b.size(); i += MapData::BUILD_STRIDE) {
    const float x = b[i];
    const float z = b[i + 1];
    // Low or zero heights are raised to 2 m so that the building remains visible.
    const float h = std::max(b[i + 5], 2.0f);
    const float ground = static_cast<float>(map_data->gy(x, z));
    // Greys that differ from building to building.
    const float shade = 0.32f + 0.18f * static_cast<float>((i / MapData::BUILD_STRIDE * 2654435761u) % 100) / 100.0f;
    // The multiplier scatters neighbouring indices over 100 steps: building 0 gets shade 0.32,
    // building 1 gets remainder 61 and so about 0.43. The box is centred half its height above the
    // ground at the building's centre, so on a slope one side may sink in or float.
    builder.add_box_rot({x, ground + h / 2.0f, z}, {b[i + 2], h, b[i + 3]}, b[i + 4], {shade, shade, shade * 1.04f, 1.0f});
  }
  add_mesh(*this, "Buildings", builder, lit_);
}

glm::vec4 PlainWorld::owner_color(int owner, int viewer_side) {
  return owner == viewer_side ? glm::vec4{0.239f, 0.863f, 0.518f, 1.0f} : glm::vec4{0.843f, 0.216f, 0.137f, 1.0f};
}

// May be called again: the earlier marker root is released with its children, and the map is
// cleared so that no entry still points to an old marker.
void PlainWorld::build_objectives(const std::vector<Objective>& objectives) {
  if (marker_root_) marker_root_->queue_free();
  markers_.clear();
  marker_root_ = add_child(std::make_unique<Node3D>("Objectives"));
  for (const Objective& objective : objectives) {
    MeshBuilder builder;
    const std::array<GroundPoint, 4> corners = Game::objective_zone_corners(objective);
    const glm::vec4 white{1.0f};
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const GroundPoint& from = corners[k];
      const GroundPoint& to = corners[(k + 1) % corners.size()];
      // Stops before the far corner, which the next edge places as its own step 0, so no post is
      // doubled. An edge from x = 0 to x = 80 gets posts at 0, 10, up to 70; four edges give 32.
      for (int step = 0; step < 8; ++step) {
        const double t = step / 8.0;
        const double x = from.x + (to.x - from.x) * t;
        const double z = from.z + (to.z - from.z) * t;
        // The height is read per post, so the ring follows the terrain; without a map it stands at
        // height 0.
        const auto ground = map_data ? static_cast<float>(map_data->gy(x, z)) : 0.0f;
        builder.add_box({static_cast<float>(x), ground + 6.0f, static_cast<float>(z)}, {6.0f, 12.0f, 6.0f},
                        glm::mat3(1.0f), white);
      }
    }
    // A tall post at the objective's centre joins the ring in the same mesh, so one colour change
    // covers both.
    const auto ground = map_data ? static_cast<float>(map_data->gy(objective.x, objective.z)) : 0.0f;
    builder.add_box({static_cast<float>(objective.x), ground + MARKER_POST_H / 2.0f, static_cast<float>(objective.z)},
                    {5.0f, MARKER_POST_H, 5.0f}, glm::mat3(1.0f), white);
    // A separate material per objective lets one be recoloured without the others. The vertices
    // are white, so the albedo alone gives the colour.
    auto material = Material::make_unshaded();
    // Side 0 is taken as the viewer until set_objective_owner passes the real one.
    material->albedo = owner_color(objective.owner, 0);
    markers_[objective.id] = add_mesh(*marker_root_, "Marker", builder, material);
  }
}

void PlainWorld::set_objective_owner(std::string_view objective_id, int owner, int viewer_side) {
  const auto found = markers_.find(objective_id);
  // Ignores ids without a marker, and markers whose node is already gone.
  if (found == markers_.end() || !found->second) return;
  const std::shared_ptr<Mesh>& mesh = found->second->mesh;
  if (mesh && mesh->surface_count() > 0) mesh->surface(0).material->albedo = owner_color(owner, viewer_side);
}

// Moves the node out of its holder into this world's tree, which owns it from then on. A foreign
// ModelNode class, or a holder with nothing to give, is ignored.
void PlainWorld::attach_model(ModelNode& node) {
  auto* scene = dynamic_cast<SceneModelNode*>(&node);
  if (!scene) return;
  if (std::unique_ptr<Node3D> taken = scene->take_node()) add_child(std::move(taken));
}

// y is the height of the underside, hence the added half height; facing turns the box.
void PlainWorld::add_wreck_box(double x, double y, double z, double w, double h, double d, double facing) {
  MeshBuilder builder;
  builder.add_box_rot({static_cast<float>(x), static_cast<float>(y + h / 2.0), static_cast<float>(z)},
                      {static_cast<float>(w), static_cast<float>(h), static_cast<float>(d)},
                      static_cast<float>(facing), {0.09f, 0.08f, 0.07f, 1.0f});
  add_mesh(*this, "Wreck", builder, lit_);
}

// Bakes the parts into a single mesh and returns it unattached; it appears in the world after
// attach_model.
std::unique_ptr<ModelNode> PlainWorld::build_model(const std::vector<ModelPart>& parts) {
  MeshBuilder builder;
  for (const ModelPart& part : parts) {
    const glm::vec3 at(part.at.x, part.at.y, part.at.z);
    const glm::vec4 color(part.color.r, part.color.g, part.color.b, 1.0f);
    if (part.shape == ModelPart::Shape::box) {
      builder.add_box(at, glm::vec3(part.w, part.h, part.d), glm::mat3(1.0f), color);
    } else {
      // A part's position is its centre, but the cylinder takes its two ends: h = 2 at y = 5 runs
      // from 4 to 6.
      const glm::vec3 half(0.0f, static_cast<float>(part.h / 2.0), 0.0f);
      builder.add_cylinder(at - half, at + half, static_cast<float>(part.r_bottom), static_cast<float>(part.r_top), 12,
                           color);
    }
  }
  auto node = std::make_unique<MeshInstance3D>("Model");
  node->mesh = upload_mesh(builder.build_mesh(), lit_);
  return std::make_unique<SceneModelNode>(std::move(node));
}

// The node is queued for removal, not deleted on the spot; the holder itself stays with the
// caller.
void PlainWorld::release_model(ModelNode& node) {
  if (auto* scene = dynamic_cast<SceneModelNode*>(&node); scene && scene->node()) scene->node()->queue_free();
}

}  // namespace quarn
