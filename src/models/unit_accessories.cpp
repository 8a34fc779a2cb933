/*
 * Hangs accessories on a unit model and takes them off again. The mount nodes are created first
 * and recorded in the root's mount list; attaching then looks a mount up there by id, checks the
 * tags, and stores the new mesh node in the root's accessory map under the mount id. Loadouts,
 * defaults and presets all end in the same clear-then-attach path, so the map holds at most one
 * accessory per mount.
 */
#include "models/unit_accessories.h"

#include <algorithm>

#include "models/unit_model.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_instance3d.h"

namespace quarn {

namespace {

std::string joined(const std::vector<std::string>& tags) {
  std::string text;
  // The comma goes in only once there is text: "roof_mg" and "roof_gun" give "roof_mg,roof_gun".
  for (const std::string& tag : tags) text += (text.empty() ? "" : ",") + tag;
  return text;
}

bool share_a_tag(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& tag) { return std::find(b.begin(), b.end(), tag) != b.end(); });
}

const MountEntry* mount_of(const UnitModel& root, std::string_view mount_id) {
  const auto found = std::find_if(root.mounts.begin(), root.mounts.end(),
                                  [&](const MountEntry& mount) { return mount.id == mount_id; });
  // The pointer refers into the root's mount vector, so it lasts only until that vector changes.
  return found == root.mounts.end() ? nullptr : &*found;
}

}  // namespace

void UnitAccessories::add_mounts(UnitModel& root, Node3D& content, std::string_view type_id) {
  root.mounts.clear();
  for (const MountSpec& spec : mount_specs(type_id)) {
    Node3D* parent = spec.parent == "turret" ? root.turret.get() : &content;
    if (!parent) continue;
    auto node = std::make_unique<Node3D>("mount_" + spec.id);
    node->position = spec.position;
    node->rotation.y = spec.yaw;
    node->set_meta("mount_id", spec.id);
    node->set_meta("mount_tags", joined(spec.tags));
    node->set_meta("mount_parent", spec.parent);
    Node3D* mount = parent->add_child(std::move(node));
    root.mounts.push_back({spec.id, mount, spec.tags, spec.parent});
  }
}

bool UnitAccessories::attach(UnitModel* root, std::string_view mount_id, std::string_view accessory_id, bool check_tags) {
  if (!root) return false;
  const MountEntry* mount = mount_of(*root, mount_id);
  // A known mount whose node reference is null is refused like an unknown mount.
  Node3D* mount_node = mount ? mount->node.get() : nullptr;
  if (!mount_node) return false;
  const AccessoryDef* def = definition(accessory_id);
  if (!def) return false;
  if (check_tags && !share_a_tag(def->tags, mount->tags)) return false;
  const glm::vec4* base = root->meta_as<glm::vec4>("base");
  std::shared_ptr<Mesh> mesh = _build(accessory_id, base ? *base : glm::vec4(0.36f, 0.42f, 0.30f, 1.0f));
  // The old accessory goes only once the new one is sure to hang.
  if (mesh->surface_count() == 0) return false;
  // This touches only the accessory map, so the mount node found above stays usable. It has to
  // come before the new entry is stored, or it would take away the new accessory.
  detach(*root, mount_id);
  auto node = std::make_unique<MeshInstance3D>("acc_" + std::string(accessory_id));
  node->mesh = std::move(mesh);
  node->set_meta("acc_id", std::string(accessory_id));
  root->accessories[std::string(mount_id)] = mount_node->add_child(std::move(node));
  return true;
}

bool UnitAccessories::detach(UnitModel& root, std::string_view mount_id) {
  const auto found = root.accessories.find(mount_id);
  if (found == root.accessories.end()) return false;
  MeshInstance3D* accessory = found->second.get();
  // The entry goes even when its node is already gone, so a stale reference does not stay in the
  // map.
  root.accessories.erase(found);
  if (!accessory) return false;
  if (accessory->is_inside_tree()) {
    // Out of sight and out of the clone's reach now, freed at the end of the frame.
    accessory->hide();
    accessory->remove_meta("acc_id");
    accessory->queue_free();
  } else if (Node* parent = accessory->parent()) {
    parent->remove_child(accessory);
  }
  return true;
}

void UnitAccessories::clear(UnitModel& root) {
  // Ids are copied first because detach erases from the map, which would invalidate an iterator
  // still walking it.
  std::vector<std::string> mount_ids;
  for (const auto& [mount_id, accessory] : root.accessories) mount_ids.push_back(mount_id);
  for (const std::string& mount_id : mount_ids) detach(root, mount_id);
}

int UnitAccessories::apply_loadout(UnitModel& root, const AccessoryLoadout& loadout) {
  clear(root);
  int attached = 0;
  // A pair that does not fit is skipped and the rest still go on. If a mount appears twice the
  // later pair wins, yet both are counted.
  for (const auto& [mount_id, accessory_id] : loadout) attached += attach(&root, mount_id, accessory_id) ? 1 : 0;
  return attached;
}

int UnitAccessories::apply_default(UnitModel& root) {
  const std::string* type_id = root.meta_as<std::string>("type_id");
  const AccessoryLoadout loadout = type_id ? default_loadout(*type_id) : AccessoryLoadout{};
  return loadout.empty() ? 0 : apply_loadout(root, loadout);
}

UnitAccessories::Presets UnitAccessories::presets(std::string_view type_id) {
  // Being first, "stock" would also win over a table preset of the same name.
  Presets named = {{"stock", default_loadout(type_id)}};
  const Presets& own = preset_table(type_id);
  named.insert(named.end(), own.begin(), own.end());
  return named;
}

int UnitAccessories::apply_preset(UnitModel& root, std::string_view type_id, std::string_view preset_name) {
  for (const auto& [name, loadout] : presets(type_id)) {
    // An empty preset still clears the model and returns 0, which keeps it apart from the -1 of an
    // unknown name.
    if (name == preset_name) return apply_loadout(root, loadout);
  }
  return -1;
}

std::string UnitAccessories::accessory_name(std::string_view accessory_id) {
  const AccessoryDef* def = definition(accessory_id);
  return def ? def->name : std::string(accessory_id);
}

}  // namespace quarn
