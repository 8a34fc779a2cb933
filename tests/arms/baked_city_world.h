/*
 * Implements both world interfaces without drawing anything: it counts texture and upload calls
 * and keeps the last uploaded image and the names of the ruins. The counters are not reset, so a
 * test compares them before and after a step.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arms/building_damage_world.h"
#include "sim/battle_services.h"

namespace quarn {

// A world that reports a baked city and records what building damage hands it.
class BakedCityWorld : public WorldService, public BuildingDamageWorld {
 public:
  bool baked = true;
  int textures_set = 0;
  int uploads = 0;
  std::vector<std::uint8_t> last_upload;
  std::vector<std::string> ruins;

  void build_objectives(const std::vector<Objective>&) override {}
  void set_objective_owner(std::string_view, int, int) override {}
  void attach_model(ModelNode&) override {}
  bool baked_ok() const override { return baked; }
  void set_building_damage_texture(const std::vector<std::uint8_t>&, int, int) override { ++textures_set; }
  void upload_building_damage(const std::vector<std::uint8_t>& rgba) override {
    ++uploads;
    last_upload = rgba;
  }
  void set_ruin_material(const std::string&, const std::vector<std::string>&) override {}
  void add_ruin(const std::string& name, const CpuMesh&) override { ruins.push_back(name); }
  // Empties the list, so ruins holds the names added since the last clear, not a full history.
  void clear_ruins() override { ruins.clear(); }
};

}  // namespace quarn
