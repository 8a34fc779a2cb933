#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/const_ptr.h"
#include "sim/digest_lists.h"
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

template <>
struct DigestLists<Garrison> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("b", &Garrison::b);
    field("floor", &Garrison::floor);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<Garrison>());

template <>
struct DigestLists<Unit> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("type_id", &Unit::type_id);
    field("nid", &Unit::nid);
    field("team", &Unit::team);
    field("x", &Unit::x);
    field("z", &Unit::z);
    field("y", &Unit::y);
    field("facing", &Unit::facing);
    field("hp", &Unit::hp);
    field("max_hp", &Unit::max_hp);
    field("dead", &Unit::dead);
    field("moving", &Unit::moving);
    field("hold_pos", &Unit::hold_pos);
    field("group_speed_cap", &Unit::group_speed_cap);
    field("target", &Unit::target);
    field("cd", &Unit::cd);
    field("acq_t", &Unit::acq_t);
    field("suppress", &Unit::suppress);
    field("kills", &Unit::kills);
    field("rank", &Unit::rank);
    field("harden", &Unit::harden);
    field("wpn", &Unit::wpn);
    field("wpn2", &Unit::wpn2);
    field("rounds", &Unit::rounds);
    field("rounds_max", &Unit::rounds_max);
    field("rounds2", &Unit::rounds2);
    field("rounds2_max", &Unit::rounds2_max);
    field("cover", &Unit::cover);
    field("cover_kind", &Unit::cover_kind);
    field("move_target", &Unit::move_target);
    field("path", &Unit::path);
    field("path_i", &Unit::path_i);
    field("arrive_r", &Unit::arrive_r);
    field("spotted", &Unit::spotted);
    field("spot_t", &Unit::spot_t);
    field("revealed", &Unit::revealed);
    field("garrison", &Unit::garrison);
    field("riding", &Unit::riding);
    field("carry", &Unit::carry);
    field("abil_cd", &Unit::abil_cd);
    field("salvo", &Unit::salvo);
    field("aim_mul", &Unit::aim_mul);
    field("ai_wait_transport", &Unit::ai_wait_transport);
    field("stuck_t", &Unit::stuck_t);
    field("stuck_n", &Unit::stuck_n);
    field("stuck_x", &Unit::stuck_x);
    field("stuck_z", &Unit::stuck_z);
    field("repath_cd", &Unit::repath_cd);
    field("deploy_t", &Unit::deploy_t);
    field("deployed", &Unit::deployed);
    field("exposed_t", &Unit::exposed_t);
    field("ew_mode", &Unit::ew_mode);
    field("ew_mode_cd", &Unit::ew_mode_cd);
    field("emitting", &Unit::emitting);
    field("ai_ew_t", &Unit::ai_ew_t);
    field("air_cd", &Unit::air_cd);
    field("air_flares", &Unit::air_flares);
    field("air_chaff", &Unit::air_chaff);
    field("air_flare_t", &Unit::air_flare_t);
    field("air_chaff_t", &Unit::air_chaff_t);
    field("radar_off", &Unit::radar_off);
    field("ai_radar_restore", &Unit::ai_radar_restore);
    field("air_init", &Unit::air_init);
    field("air_rockets", &Unit::air_rockets);
    field("air_rockets_max", &Unit::air_rockets_max);
    field("air_aam", &Unit::air_aam);
    field("air_aam_max", &Unit::air_aam_max);
    field("air_rocket_cd", &Unit::air_rocket_cd);
    field("air_aam_cd", &Unit::air_aam_cd);
    field("rearm_rk", &Unit::rearm_rk);
    field("rearm_aam", &Unit::rearm_aam);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("type", &Unit::type, "the roster row named by type_id");
    field("selected", &Unit::selected, "the local selection");
    field("mesh", &Unit::mesh, "the model node");
    field("air_rwr_t", &Unit::air_rwr_t,
          "gates the owning player's missile-warning toast; set on that client only");
    field("arm_warn_t", &Unit::arm_warn_t,
          "gates the owning player's anti-radiation warning toast; set on that client only");
    field("recoil_t", &Unit::recoil_t, "only the model view ages it, so it differs with and without models");
  }
};
static_assert(every_field_listed<Unit>());

}  // namespace quarn
