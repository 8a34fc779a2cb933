#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "models/accessory_def.h"
#include "models/mount_row.h"
#include "models/unit_accessories.h"
#include "sim/battle_services.h"

namespace quarn {

class Material;
class UnitModel;

// The one door through which the battle reaches unit models: the map's unit scale, a unit's
// collision radius, a fresh model node for a roster type, the plain box silhouette of a type and the
// shared wreck material.
class UnitMesh : public UnitModelFactory {
 public:
  static constexpr double DEFAULT_SCALE = 3.2;

  // The scale the battle writes once per match, before any unit is spawned.
  void set_scale(double unit_scale) override { us_ = unit_scale; }
  double unit_scale() const { return us_; }

  // max(w, d) x US x 0.32; a missing (or non-positive) w or d counts as 9, a non-positive US as 3.2.
  double radius_of(const UnitType& t) const;
  // A new model node of the type, its own to place, scale and free; never nothing.
  std::unique_ptr<ModelNode> model_holder(const UnitType& t) override;
  // The box-only silhouette of the type, built once per type id and kept for the process.
  std::shared_ptr<ModelMesh> mesh_for(const UnitType& t) override;
  std::unique_ptr<ModelNode> plain_node(std::shared_ptr<ModelMesh> mesh) override;
  static const std::shared_ptr<Material>& wreck_material();

  // Accessory pass-throughs.
  static std::vector<AccessoryDef> accessory_catalog();
  static std::map<std::string, AccessoryDef, std::less<>> accessory_map();
  static UnitAccessories::Presets presets_for(std::string_view type_id);
  static int apply_loadout(UnitModel& model, const AccessoryLoadout& loadout);
  static int apply_preset(UnitModel& model, std::string_view type_id, std::string_view preset_name);
  // The model's mount ids in the order of its mounts.
  static std::vector<std::string> mount_ids(const UnitModel& model);

 private:
  double us_ = DEFAULT_SCALE;
};

}  // namespace quarn
