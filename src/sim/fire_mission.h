/*
 * Holds the data of one fire mission and decides, field by field, what the battle's digest covers.
 * The record has no behaviour of its own; its defaults describe an active, queued mission with
 * nothing fired. The digested list takes the values that must agree between clients, the local
 * list the shown texts, the source ids and two presentation flags, and the check at the end ties
 * both lists to the struct.
 */
#pragma once

#include <string>
#include <vector>

#include "sim/digest_lists.h"
#include "sim/fire_shot.h"

namespace quarn {

// Declarations are enough here because the record holds only pointers to these types; code that
// follows the pointers needs the full definitions.
struct OffmapAsset;
struct Unit;

// An accepted fire mission: its source, target, round schedule and progress.
struct FireMission {
  std::string id;  // "FS" and the mission counter
  int team = 0;
  std::string source_kind;
  std::string source_id;
  std::string asset_id;
  Unit* unit = nullptr;  // the gun, or none
  // Together with unit this identifies the source in the digest, in place of source_id and
  // asset_id.
  OffmapAsset* asset = nullptr;
  std::string asset_name;
  std::string short_name;
  // The digest takes mun but not its two shown names, and likewise mode without mode_name.
  std::string mun;
  std::string mun_name;
  std::string mun_short;
  std::string mode;
  std::string mode_name;
  double tx = 0;
  double tz = 0;
  Unit* target_unit = nullptr;
  double obs_q = 0;
  std::string obs_source;
  bool danger_close = false;
  bool cb_bonus = false;
  double cost = 0;
  int rounds = 0;
  double delay = 0;
  double delay_base = 0;
  double flight = 0;
  double created = 0;
  double end_t = 0;  // clock time when the last round lands
  std::vector<FireShot> shots;
  std::size_t next_i = 0;
  int fired = 0;
  int impacts = 0;
  int hits_so_far = 0;
  int kills_so_far = 0;
  bool bda_observed = false;
  bool active = true;
  // Digested, while phase_txt below is local, so rewording the shown phase leaves the digest
  // unchanged.
  std::string state = "queued";
  std::string phase_txt = "指挥所处理";
  bool first_fire_done = false;
  bool sfx_played = false;
  double comm_jam = 0;
  double nav_jam = 0;
  double nav_mul = 1;
  bool guided = false;
  bool nav_tracking_lost = false;
  int intercepted_count = 0;
  bool intercept_toasted = false;
};

template <>
struct DigestLists<FireMission> {
  // The digest walks the fields in this order, so moving a line changes the walk even when the
  // values stay the same.
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("id", &FireMission::id);
    field("team", &FireMission::team);
    field("source_kind", &FireMission::source_kind);
    field("unit", &FireMission::unit);
    field("asset", &FireMission::asset);
    field("mun", &FireMission::mun);
    field("mode", &FireMission::mode);
    field("tx", &FireMission::tx);
    field("tz", &FireMission::tz);
    field("target_unit", &FireMission::target_unit);
    field("obs_q", &FireMission::obs_q);
    field("danger_close", &FireMission::danger_close);
    field("cb_bonus", &FireMission::cb_bonus);
    field("cost", &FireMission::cost);
    field("rounds", &FireMission::rounds);
    field("delay", &FireMission::delay);
    field("delay_base", &FireMission::delay_base);
    field("flight", &FireMission::flight);
    field("created", &FireMission::created);
    field("end_t", &FireMission::end_t);
    field("shots", &FireMission::shots);
    field("next_i", &FireMission::next_i);
    field("fired", &FireMission::fired);
    field("impacts", &FireMission::impacts);
    field("hits_so_far", &FireMission::hits_so_far);
    field("kills_so_far", &FireMission::kills_so_far);
    field("bda_observed", &FireMission::bda_observed);
    field("active", &FireMission::active);
    field("state", &FireMission::state);
    field("first_fire_done", &FireMission::first_fire_done);
    field("comm_jam", &FireMission::comm_jam);
    field("nav_jam", &FireMission::nav_jam);
    field("nav_mul", &FireMission::nav_mul);
    field("guided", &FireMission::guided);
    field("nav_tracking_lost", &FireMission::nav_tracking_lost);
    // The count is digested, but the flag for its toast is local, as it is set on one client only.
    field("intercepted_count", &FireMission::intercepted_count);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("source_id", &FireMission::source_id,
          "for a gun its address, which differs between programs; digested as unit or asset");
    field("asset_id", &FireMission::asset_id, "the same as source_id");
    field("asset_name", &FireMission::asset_name, "shown name");
    field("short_name", &FireMission::short_name, "shown name");
    field("mun_name", &FireMission::mun_name, "shown name");
    field("mun_short", &FireMission::mun_short, "shown name");
    field("mode_name", &FireMission::mode_name, "shown name");
    field("obs_source", &FireMission::obs_source, "shown name");
    field("phase_txt", &FireMission::phase_txt, "shown text");
    field("sfx_played", &FireMission::sfx_played, "the sound played");
    field("intercept_toasted", &FireMission::intercept_toasted,
          "gates the toast of the player's team; set on that client only");
  }
};
// 36 digested and 11 local entries make 47, which must equal the field count found by halving: 32
// initialisers are accepted, 48 are not, then 40, 44, 46 and 47 are. A 48th field without an entry
// stops the build. The struct must also stay an aggregate, so a constructor would fail the check.
static_assert(every_field_listed<FireMission>());

}  // namespace quarn
