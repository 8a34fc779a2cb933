#pragma once

#include <string>
#include <vector>

#include "sim/fire_shot.h"

namespace quarn {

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
  OffmapAsset* asset = nullptr;
  std::string asset_name;
  std::string short_name;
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

}  // namespace quarn
