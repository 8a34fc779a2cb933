// The "debris" stage: the ruins and rubble the map itself carries, each list one instanced box mesh.

#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "sim/map_data.h"
#include "world/outer_world.h"
#include "world/world.h"

namespace quarn {

namespace {

// Turns the map's flat float lists into instanced boxes standing on the terrain. _build_debris
// passes each non-empty list to _add_debris_mesh, which reads one box per MapData::BUILD_STRIDE
// floats and takes the ground height from map_data.
constexpr glm::vec3 RUIN_COLOR{0.42f, 0.4f, 0.36f};
constexpr glm::vec3 RUBBLE_COLOR{0.35f, 0.33f, 0.29f};
constexpr float DEBRIS_SINK = 0.6f;

}  // namespace

void World::_build_debris() {
  if (!map_data) return;
  if (!map_data->ruins.empty()) _add_debris_mesh(map_data->ruins, RUIN_COLOR, "Ruins");
  if (!map_data->rubble.empty()) _add_debris_mesh(map_data->rubble, RUBBLE_COLOR, "Rubble");
}

void World::_add_debris_mesh(const std::vector<float>& boxes, glm::vec3 color, std::string name) {
  // Integer division drops an incomplete record at the end; a list shorter than one record gives 0
  // and adds no node.
  const std::size_t count = boxes.size() / MapData::BUILD_STRIDE;
  if (count == 0) return;
  auto material = Material::make_pbr(1.0f, 0.0f);
  // The colour sits on the material, not on the instances, so one list has one colour.
  material->albedo = glm::vec4(srgb_to_linear(color), 1.0f);
  auto instances = std::make_shared<MultiMesh>();
  instances->mesh = make_box_mesh({1.0f, 1.0f, 1.0f}, material);
  instances->set_instance_count(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float* box = &boxes[i * MapData::BUILD_STRIDE];
    const float x = box[0];
    const float z = box[1];
    const float h = box[5];
    const auto ground = static_cast<float>(map_data->gy(x, z));
    // The record holds x, z, width, depth, yaw, height. With ground 10 and height 4 the centre is
    // 10 - 0.6 + 2 = 11.4, so the box spans 9.4 to 13.4.
    instances->set_instance_transform(
        i, box_instance_transform({x, ground - DEBRIS_SINK + h / 2.0f, z}, {box[2], h, box[3]}, box[4]));
  }
  auto node = std::make_unique<MultiMeshInstance3D>(std::move(name));
  node->multimesh = std::move(instances);
  node->cast_shadow = true;
  add_child(std::move(node));
}

}  // namespace quarn
