/*
 * Turns a roster type into something drawable or measurable, with us_ as the scale that the
 * radius, the full model and the silhouette are all worked out from. The full model goes through
 * UnitModels::build and comes back in a node of its own, while a silhouette takes two steps:
 * mesh_for yields the shared mesh and plain_node puts it in a fresh instance. The accessory calls
 * hold no state here and hand straight on to UnitAccessories.
 */
#include "models/unit_mesh.h"

#include <algorithm>

#include "models/plain_model_mesh.h"
#include "models/unit_materials.h"
#include "models/unit_model.h"
#include "models/unit_model_node.h"
#include "models/unit_models.h"
#include "models/unit_silhouette.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_instance3d.h"
#include "sim/unit_type.h"

namespace quarn {

namespace {

// The silhouettes' material: vertex colour on a plain lit surface, both faces drawn.
const std::shared_ptr<Material>& silhouette_material() {
  // The lambda runs on the first call only, so a change to this material shows on every
  // silhouette.
  static const std::shared_ptr<Material> material = [] {
    auto made = Material::make_pbr(0.88f, 0.06f);
    made->cull = CullMode::Disabled;
    return made;
  }();
  return material;
}

}  // namespace

double UnitMesh::radius_of(const UnitType& t) const {
  // With w 3, d 6 and scale 3.2 the radius is 6 x 3.2 x 0.32 = 6.144; with d missing, the 9 wins
  // and gives 9.216.
  const auto size = [](const std::optional<double>& v) { return v && *v > 0.0 ? *v : 9.0; };
  const double scale = us_ > 0.0 ? us_ : DEFAULT_SCALE;
  return std::max(size(t.w), size(t.d)) * scale * 0.32;
}

std::unique_ptr<ModelNode> UnitMesh::model_holder(const UnitType& t) {
  return std::make_unique<UnitModelNode>(UnitModels::build(t, us_));
}

std::shared_ptr<ModelMesh> UnitMesh::mesh_for(const UnitType& t) {
  // Never destroyed, like the templates (see UnitModels::build).
  static auto& cache = *new std::map<std::string, std::shared_ptr<ModelMesh>, std::less<>>;
  // A reference to the map's slot, so the assignment below is what fills the cache.
  std::shared_ptr<ModelMesh>& mesh = cache[t.id];
  if (!mesh) {
    auto built = std::make_shared<Mesh>();
    const MB b = unit_silhouette(t, us_);
    Surface surface;
    surface.positions = b.positions();
    surface.normals = b.normals();
    surface.colors = b.colours();
    surface.material = silhouette_material();
    // An empty silhouette still yields a cached mesh, one without surfaces, so it is not rebuilt
    // on the next request.
    if (!b.empty()) (void)built->add_surface(std::move(surface));
    mesh = std::make_shared<PlainModelMesh>(std::move(built));
  }
  return mesh;
}

std::unique_ptr<ModelNode> UnitMesh::plain_node(std::shared_ptr<ModelMesh> mesh) {
  auto instance = std::make_unique<MeshInstance3D>("PlainModel");
  // A null mesh or another kind of ModelMesh fails the cast, and the node then carries an instance
  // with no mesh set.
  if (const auto* plain = dynamic_cast<const PlainModelMesh*>(mesh.get())) instance->mesh = plain->mesh;
  return std::make_unique<SceneModelNode>(std::move(instance));
}

// The quarn:: is needed: the bare name would find this member and recurse without end.
const std::shared_ptr<Material>& UnitMesh::wreck_material() { return quarn::wreck_material(); }

std::vector<AccessoryDef> UnitMesh::accessory_catalog() { return UnitAccessories::catalog(); }

std::map<std::string, AccessoryDef, std::less<>> UnitMesh::accessory_map() { return UnitAccessories::catalog_map(); }

UnitAccessories::Presets UnitMesh::presets_for(std::string_view type_id) { return UnitAccessories::presets(type_id); }

int UnitMesh::apply_loadout(UnitModel& model, const AccessoryLoadout& loadout) {
  return UnitAccessories::apply_loadout(model, loadout);
}

int UnitMesh::apply_preset(UnitModel& model, std::string_view type_id, std::string_view preset_name) {
  return UnitAccessories::apply_preset(model, type_id, preset_name);
}

std::vector<std::string> UnitMesh::mount_ids(const UnitModel& model) {
  std::vector<std::string> ids;
  for (const MountEntry& mount : model.mounts) ids.push_back(mount.id);
  return ids;
}

}  // namespace quarn
