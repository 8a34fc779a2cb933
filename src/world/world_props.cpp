// The "props" stage: parked cars, street furniture and military clutter on city maps, one instanced
// mesh per model.

#include <fmt/format.h>

#include "core/files.h"
#include "core/log.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/packed_mesh.h"
#include "sim/map_data.h"
#include "world/street_props.h"
#include "world/world.h"

namespace quarn {

namespace {

// Turns the placement computed by StreetProps::place into instanced nodes, with a density chosen
// from the style's art_fx level. The three loops feed one lambda, which gets its mesh from
// _prop_mesh, a cache by path, and adds a node. Legacy maps get no props.
constexpr std::string_view NO_SHADOW_MILITARY = "fuel_can";

}  // namespace

void World::_build_street_props() {
  if (!map_data || map_data->is_legacy) return;
  const StreetProps props = StreetProps::place(*map_data, StreetProps::density_of(style_.text("art_fx")));
  int nodes = 0;
  // An empty list returns before its mesh is loaded, and a null mesh adds nothing, so nodes counts
  // only the nodes really added.
  const auto spawn = [&](std::string_view folder, std::string_view prefix, std::string_view model,
                         const std::vector<glm::mat4>& transforms, bool casts_shadow) {
    if (transforms.empty()) return;
    const std::shared_ptr<Mesh> mesh = _prop_mesh(fmt::format("assets/props/{}/{}.res", folder, model));
    if (!mesh) return;
    auto instances = std::make_shared<MultiMesh>();
    instances->mesh = mesh;
    instances->set_instance_count(transforms.size());
    for (std::size_t i = 0; i < transforms.size(); ++i) instances->set_instance_transform(i, transforms[i]);
    auto node = std::make_unique<MultiMeshInstance3D>(fmt::format("{}{}", prefix, model));
    node->multimesh = std::move(instances);
    node->cast_shadow = casts_shadow;
    add_child(std::move(node));
    ++nodes;
  };
  // The index alone ties a transform list to its model, so the list and the model table must keep
  // the same order; the two loops below rely on this too.
  for (std::size_t i = 0; i < props.cars.size(); ++i) {
    spawn("cars", "car_", StreetProps::STREET_CAR_MODELS[i], props.cars[i], true);
  }
  for (std::size_t i = 0; i < props.street.size(); ++i) {
    const StreetProps::StreetModel& model = StreetProps::STREET_PROP_SCALES[i];
    spawn("street", "prop_", model.name, props.street[i], model.casts_shadow);
  }
  for (std::size_t i = 0; i < props.military.size(); ++i) {
    const std::string_view model = StreetProps::MILITARY_MODELS[i];
    // string_view compares the text, so only the model with exactly this name loses its shadow.
    spawn("military", "mil_", model, props.military[i], model != NO_SHADOW_MILITARY);
  }
  log_line(fmt::format("[street_props] cars={} props={} military={} nodes={}", props.car_count, props.street_count,
                       props.military_count, nodes));
}

std::shared_ptr<Mesh> World::_prop_mesh(const std::string& path) {
  const auto found = prop_meshes_.find(path);
  if (found != prop_meshes_.end()) return found->second;
  // A null result is stored as well, so a path that failed to load is not tried again.
  return prop_meshes_.emplace(path, PackedMesh::load(data_path(path))).first->second;
}

}  // namespace quarn
