#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/const_ptr.h"
#include "sim/footprint.h"
#include "sim/unit_type.h"

namespace quarn {

struct CoverBuilding;
class ModelNode;

// 0 and 2 attack, 1 defends.
using TeamNumber = int;

// What gives a unit its cover; none when nothing does.
enum class UnitCoverKind { none, building, damaged_building, rubble, tree, sandbag };

// The building and floor a garrisoned unit occupies.
struct Garrison {
  const CoverBuilding* b = nullptr;  // the building's cover record
  int floor = 0;                     // 0, 1 or 2
};

// One unit of the battle: a plain record that the rules read and write directly. Units stay at one
// address for the whole match, so the unit pointers below are valid until the next set-up.
struct Unit {
  // Identity.
  const UnitType* type = nullptr;  // the shared roster row
  std::string type_id;
  int nid = 0;  // network id, from 1 in creation order
  TeamNumber team = 0;

  // Position and motion.
  double x = 0.0;
  double z = 0.0;
  double y = 0.0;  // ground height plus the type's fly height, or the garrison floor
  double facing = 0.0;

  // Health and state.
  double hp = 100.0;
  double max_hp = 100.0;
  bool selected = false;
  bool dead = false;
  bool moving = false;
  bool hold_pos = false;
  double group_speed_cap = 0.0;  // m/s, 0 for none

  // Direct fire and morale.
  ConstPtr<Unit*> target;
  double cd = 0.0;     // s until the next shot
  double acq_t = 0.0;  // s until the next target search
  double suppress = 0.0;  // 0..100
  int kills = 0;
  int rank = 0;  // 0..2
  double harden = 0.0;

  // The unit's own weapon copies and rounds.
  std::optional<Weapon> wpn;
  std::optional<Weapon> wpn2;
  double rounds = 0.0;
  double rounds_max = 0.0;
  double rounds2 = 0.0;
  double rounds2_max = 0.0;

  // Cover and movement.
  double cover = 1.0;  // damage multiplier, 1 for none
  UnitCoverKind cover_kind = UnitCoverKind::none;
  std::optional<GroundPoint> move_target;
  std::optional<std::vector<GroundPoint>> path;
  int path_i = 0;
  double arrive_r = 26.0;

  // Sight.
  bool spotted = false;
  std::shared_ptr<ModelNode> mesh;  // the model node, never read by the rules
  double spot_t = -100.0;  // clock time of the last sighting
  double revealed = 0.0;   // s left of a forced reveal

  // Garrison and transport.
  std::optional<Garrison> garrison;
  ConstPtr<Unit*> riding;
  std::vector<ConstPtr<Unit*>> carry;

  // Abilities: key (and "fire_mission") to cooldown seconds left.
  std::map<std::string, double> abil_cd;
  int salvo = 0;
  double aim_mul = 1.0;
  bool ai_wait_transport = false;

  // Stuck detection and re-routing.
  double stuck_t = 0.0;
  int stuck_n = 0;
  double stuck_x = 0.0;
  double stuck_z = 0.0;
  double repath_cd = 0.0;

  // Deployment of guns, radars and jammers.
  double deploy_t = 0.0;
  bool deployed = false;
  double exposed_t = 0.0;

  // Electronic warfare.
  std::string ew_mode = "comm";
  double ew_mode_cd = 0.0;
  bool emitting = false;
  double ai_ew_t = 0.0;

  // Air defence and helicopter stores.
  double air_cd = 0.0;
  int air_flares = 6;
  int air_chaff = 4;
  double air_flare_t = 0.0;
  double air_chaff_t = 0.0;
  double air_rwr_t = 0.0;
  bool radar_off = false;
  // Battle clock at which the computer opponent switches the radar back on, while it keeps it off.
  std::optional<double> ai_radar_restore;
  bool air_init = false;
  int air_rockets = 0;
  int air_rockets_max = 0;
  int air_aam = 0;
  int air_aam_max = 0;
  double air_rocket_cd = 0.0;
  double air_aam_cd = 0.0;
  // Fractions of the next rocket salvo and missile restored while rearming.
  double rearm_rk = 0.0;
  double rearm_aam = 0.0;
  // Clock time before which no new anti-radiation warning is shown for this unit.
  double arm_warn_t = 0.0;

  double recoil_t = 0.0;  // 0..1, passed to the model
};

// Distance between two units on the ground plane.
inline double planar_distance(const Unit& a, const Unit& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace quarn
