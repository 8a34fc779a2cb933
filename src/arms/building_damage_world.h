#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geom/mesh_builder.h"

namespace quarn {

// What building damage asks of the rendered world, beyond the battle's own world service. The world
// object offers it when it can show damage; building damage finds it on the battle's world node.
class BuildingDamageWorld {
 public:
  virtual ~BuildingDamageWorld() = default;
  // Whether the world built its city from the map's baked city file.
  virtual bool baked_ok() const = 0;
  // The damage texture: RGBA8 bytes, width x height, no mipmaps. Given once per map; later uploads
  // replace its bytes and keep every binding.
  virtual void set_building_damage_texture(const std::vector<std::uint8_t>& rgba, int width, int height) = 0;
  virtual void upload_building_damage(const std::vector<std::uint8_t>& rgba) = 0;
  // The ruin material: the "ruin" shader with the three ruin textures of the packaged data folder.
  virtual void set_ruin_material(const std::string& shader, const std::vector<std::string>& textures) = 0;
  // Ruin nodes under the "BuildingRuins" holder, in world coordinates, drawn with the ruin material and
  // casting shadows.
  virtual void add_ruin(const std::string& name, const CpuMesh& mesh) = 0;
  virtual void clear_ruins() = 0;
};

}  // namespace quarn
