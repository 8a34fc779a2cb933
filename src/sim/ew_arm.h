#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/battle_arm.h"
#include "sim/ew_emitter.h"
#include "sim/ew_team_stats.h"
#include "sim/intel_contact.h"
#include "sim/transient_marks.h"

namespace quarn {

// The electronic-warfare object as the battle, its order gateways, fire support, the air module, the
// computer opponent and the HUD use it. Jammer modes, the jamming strength and the living jammers come
// through the shared operations of BattleArm (set_mode, strength_at, get_ew_units). Every operation
// answers neutrally by default, so test stand-ins only override what they watch.
class EwArm : public BattleArm {
 public:
  static constexpr double EW_DEPLOY_TIME = 3.0;
  static constexpr double EW_RADIUS = 1800.0;
  static constexpr double EDGE_STRENGTH = 0.25;
  static constexpr double MODE_SWITCH_CD = 2.0;
  // What each mode does to the rules of the other arms.
  static constexpr double COMM_FDC_ADD = 0.6;
  static constexpr double COMM_OBS_MUL = 0.55;
  static constexpr double COMM_WARN_DELAY = 2.0;
  static constexpr double RADAR_RANGE_MUL = 0.5;
  static constexpr double RADAR_ERR_MUL = 2.0;
  static constexpr double RADAR_DELAY_ADD = 2.0;
  static constexpr double NAV_CEP_ADD = 0.9;
  static constexpr double NAV_TRACK_BREAK = 0.55;
  // Passive listening.
  static constexpr double ESM_RANGE = 3000.0;
  static constexpr double ESM_DETECT_DELAY = 1.5;
  static constexpr double ESM_CONTACT_TTL = 18.0;
  static constexpr double ESM_ERR = 40.0;
  static constexpr double ESM_REFINE_INTERVAL = 2.0;
  static constexpr double ESM_REFINE_ERR = 18.0;

  // A live unit of kind ew.
  virtual bool is_ew_unit(const Unit* /*unit*/) const { return false; }
  // The jammers radiating this tick (the list is empty outside the fight).
  virtual std::vector<EwEmitter> get_emitters() const { return {}; }
  virtual EwTeamStats get_team_stats(int /*team*/) const { return {}; }
  // "我方干扰：..." with " · 受扰：..." when the team's side stands in enemy jamming.
  virtual std::string get_status_text(int /*team*/) const { return {}; }
  // A mode's name, short name and colour; an unknown mode gives those of "off".
  virtual std::string mode_name(std::string_view /*mode*/) const { return {}; }
  virtual std::string mode_short(std::string_view /*mode*/) const { return {}; }
  virtual RgbColor mode_color(std::string_view /*mode*/) const { return {}; }
  // Passive contacts of exactly that team with time left, the live records.
  virtual std::vector<const IntelContact*> get_intel_contacts(int /*team*/) const { return {}; }
  // A team's contact on an emitter (by its object id), or null.
  virtual IntelContact* _find_intel_contact(int /*team*/, std::string_view /*src_id*/) { return nullptr; }
};

}  // namespace quarn
