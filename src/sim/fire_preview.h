#pragma once

#include <string>

namespace quarn {

struct MunitionDef;
struct Unit;

// A fire mission previewed at its target: what the plot shows before confirmation; only ok and error
// on refusal.
struct FirePreview {
  bool ok = false;
  std::string error;
  std::string source_kind;
  std::string asset_id;
  std::string kind;
  std::string mun;
  std::string mode;
  const MunitionDef* def = nullptr;
  std::string mun_name;
  std::string mun_short;
  std::string mode_name;
  double tx = 0;
  double tz = 0;
  Unit* target_unit = nullptr;
  double obs_q = 0;
  std::string obs_source;
  bool danger_close = false;
  double friendly_dist = 0;
  bool cb_bonus = false;
  double delay = 0;       // s, with communications jamming
  double delay_base = 0;  // s, without it
  double flight = 0;
  double eta = 0;
  int rounds = 0;
  double cost = 0;
  double radius = 0;  // blast radius, m
  double cep = 0;     // accuracy radius of the fire-for-effect rounds, m
  bool guided = false;
  bool smoke = false;
  bool illum = false;
  double comm_jam = 0;
  double nav_jam = 0;
  double nav_mul = 1;
  bool track_jam = false;
};

}  // namespace quarn
