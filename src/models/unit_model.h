#pragma once

#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "models/axle_entry.h"
#include "models/mount_entry.h"
#include "models/spin_entry.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/node3d.h"

namespace quarn {

class Material;

// The root node of every unit model: it holds the moving parts its builder made and animates them
// each simulation tick from where the unit aims, how fast it goes and how hard it just fired. The
// battle moves and yaws the root itself. Made only by the template build and its clone.
class UnitModel : public Node3D {
 public:
  UnitModel() : Node3D("UnitModel") {}

  Ref<Node3D> turret;
  Ref<Node3D> barrel;
  glm::vec3 barrel_rest{0.0f};  // in the turret's frame
  double recoil_len = 0.3;      // m of barrel travel at recoil 1
  std::vector<SpinEntry> spin_nodes;
  std::vector<MountEntry> mounts;
  std::map<std::string, Ref<MeshInstance3D>, std::less<>> accessories;  // by mount id
  std::vector<AxleEntry> axles;
  bool has_turret = false;
  double cur_turret = 0.0;  // rad from the hull, kept in -pi..pi
  double turret_speed = 3.0;
  double turret_limit = std::numbers::pi;
  bool is_air = false;
  bool is_heli = false;
  bool is_inf = false;
  bool wrecked = false;

  // aim_local: bearing to the target minus the facing (NaN for none); speed: the roster speed while
  // under way; recoil: the unit's recoil level.
  void tick_view(double dt, double aim_local, double speed, double recoil);
  // Once: every mesh takes the wreck material and stops casting shadows; the turret is skewed.
  void make_wreck(const std::shared_ptr<Material>& wreck_mat);

  // The fields that are no references to parts; the clone rebuilds those from names and metadata.
  std::unique_ptr<Node3D> copy_node() const override;
};

// An angle wrapped into -pi..pi.
double wrap_angle(double angle);

}  // namespace quarn
