#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/accessory_def.h"
#include "models/mount_row.h"
#include "models/palette.h"

namespace quarn {

class AMB;
class Material;
class Mesh;
class Node3D;
class UnitModel;

// The add-on parts of vehicles and aircraft: the catalogue, each type's mounts, default outfits and
// named presets, and the meshes, one per accessory and base colour. An accessory fits a mount only
// when they share a tag.
class UnitAccessories {
 public:
  // Named outfits of a type, in table order.
  using Presets = std::vector<std::pair<std::string, AccessoryLoadout>>;

  // A fresh list of the 31 rows in table order.
  static std::vector<AccessoryDef> catalog();
  static std::map<std::string, AccessoryDef, std::less<>> catalog_map();
  // A type's mounts in creation order (empty for a type without any).
  static const std::vector<MountSpec>& mount_specs(std::string_view type_id);

  // Replaces the root's mounts with the type's: a node `mount_<id>` per row under `content` or the
  // turret (a turret row is skipped on a model without one).
  static void add_mounts(UnitModel& root, Node3D& content, std::string_view type_id);
  // Hangs an accessory on a mount, replacing what hung there; false and nothing changed when the
  // root is null, the mount or the accessory is unknown, the tags share nothing (with the check) or
  // the accessory has no mesh.
  static bool attach(UnitModel* root, std::string_view mount_id, std::string_view accessory_id, bool check_tags = true);
  // Takes the mount's accessory away; false when it carries none.
  static bool detach(UnitModel& root, std::string_view mount_id);
  static void clear(UnitModel& root);
  // Clears, then attaches each pair in order with the tag check; how many attached.
  static int apply_loadout(UnitModel& root, const AccessoryLoadout& loadout);
  // The default loadout of the root's type; 0, nothing cleared, for a type without one.
  static int apply_default(UnitModel& root);
  static AccessoryLoadout default_loadout(std::string_view type_id);
  // "stock" (the default loadout) first, then a copy of each preset of the type.
  static Presets presets(std::string_view type_id);
  // How many attached, or -1 when the type has no preset of that name (nothing changed).
  static int apply_preset(UnitModel& root, std::string_view type_id, std::string_view preset_name);
  // The catalogue name, or the id itself when the catalogue lacks it.
  static std::string accessory_name(std::string_view accessory_id);

  // The cached mesh of an accessory in the carrier's base colour; a mesh without surfaces for an id
  // outside the table.
  static std::shared_ptr<Mesh> _build(std::string_view accessory_id, const glm::vec4& base);
  // The material of every accessory mesh (made on first use).
  static const std::shared_ptr<Material>& material();

 private:
  static const std::vector<AccessoryDef>& catalog_rows();
  static const AccessoryDef* definition(std::string_view accessory_id);
  static const Presets& preset_table(std::string_view type_id);
  // Draws an accessory's geometry; false for an id outside the table.
  static bool draw(AMB& b, std::string_view accessory_id, const Palette& P);
  // The hanger block of a pylon store.
  static void _pylon(AMB& b, const Palette& P, float length = 0.8f, float width = 0.12f);
};

}  // namespace quarn
