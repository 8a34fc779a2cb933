#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/battle_arm.h"
#include "sim/cb_contact.h"
#include "sim/fire_mission.h"
#include "sim/fire_preview.h"
#include "sim/fire_request_result.h"
#include "sim/footprint.h"
#include "sim/illum_zone.h"
#include "sim/intercept_roll.h"
#include "sim/munition_def.h"
#include "sim/observer_quality.h"
#include "sim/offmap_asset.h"
#include "sim/radar_lookup.h"
#include "sim/radar_warning.h"
#include "sim/radio_log_entry.h"
#include "sim/source_preview.h"
#include "sim/support_team_stats.h"
#include "sim/unit_asset.h"

namespace quarn {

// The fire-support object as the battle, its order gateways, the computer opponent, the lockstep
// commands and the HUD use it. Every operation answers neutrally by default, so test stand-ins only
// override what they watch.
class FireSupportArm : public BattleArm {
 public:
  // ---- Assets and tables.
  virtual std::vector<const OffmapAsset*> get_offmap_assets(int /*team*/) const { return {}; }
  virtual OffmapAsset* get_asset_by_id(int /*team*/, std::string_view /*asset_id*/) { return nullptr; }
  virtual std::vector<UnitAsset> get_unit_assets(int /*team*/) const { return {}; }
  virtual const MunitionDef* _def_of(std::string_view /*mun*/) const { return nullptr; }

  // ---- Requests and previews. source_kind "offmap" names an asset by source_id; any other kind is a
  // gun, given as unit or else found by its object id.
  virtual SourcePreview preview_source(int /*team*/, std::string_view /*source_kind*/, std::string_view /*source_id*/,
                                       Unit* /*unit*/, std::string_view /*mun*/, std::string_view /*mode*/) {
    return {};
  }
  virtual FirePreview preview_at(int /*team*/, std::string_view /*source_kind*/, std::string_view /*source_id*/,
                                 Unit* /*unit*/, std::string_view /*mun*/, std::string_view /*mode*/, double /*x*/,
                                 double /*z*/, Unit* /*target*/) {
    return {};
  }
  virtual FireRequestResult request_mission(int /*team*/, std::string_view /*source_kind*/,
                                            std::string_view /*source_id*/, Unit* /*unit*/, std::string_view /*mun*/,
                                            std::string_view /*mode*/, double /*x*/, double /*z*/, Unit* /*target*/) {
    return {};
  }
  virtual double nearest_friendly_distance(int /*team*/, double /*x*/, double /*z*/) const { return 1e9; }
  virtual bool _danger_close(int /*team*/, double /*x*/, double /*z*/, const MunitionDef& /*def*/) const {
    return false;
  }

  // ---- Missions.
  virtual std::vector<const FireMission*> get_missions(int /*team*/ = -1) const { return {}; }
  virtual std::vector<const FireMission*> get_history(int /*team*/, int /*limit*/ = 4) const { return {}; }
  // A fire-mission round landed with this blast result (zero for smoke and illumination).
  virtual void notify_impact(std::string_view /*mission_id*/, int /*hits*/, int /*kills*/) {}
  virtual InterceptRoll _roll_intercept(int /*team*/, const MunitionDef& /*def*/, double /*x*/, double /*z*/) {
    return {};
  }

  // ---- Observers and counter-battery radar.
  virtual ObserverQuality observer_quality(int /*team*/, double /*x*/, double /*z*/, const Unit* /*target*/) const {
    return {};
  }
  virtual bool _radar_ready(const Unit* /*unit*/) const { return false; }
  virtual double _radar_range(const Unit* /*unit*/) const { return 0; }
  virtual RadarLookup _find_radar(int /*team*/, double /*x*/, double /*z*/) const { return {}; }
  virtual std::vector<CbContact> get_cb_contacts(int /*team*/) const { return {}; }
  virtual std::vector<RadarWarning> get_warnings(int /*team*/) const { return {}; }

  // ---- Supply, illumination, radio log and statistics.
  virtual bool is_near_supply(const Unit* /*unit*/) const { return false; }
  // A team's supply circles.
  virtual std::vector<SupplyPoint> get_supply_points(int /*team*/) const { return {}; }
  virtual void add_illum(double /*x*/, double /*z*/, double /*r*/, double /*duration*/) {}
  virtual bool _in_illum(double /*x*/, double /*z*/) const { return false; }
  virtual std::vector<IllumZone> get_illum_zones() const { return {}; }
  virtual void add_log(std::string_view /*text*/, int /*team*/) {}
  virtual std::vector<RadioLogEntry> get_log(int /*team*/, int /*limit*/ = 8) const { return {}; }
  virtual SupportTeamStats get_team_stats(int /*team*/) const { return {}; }
};

}  // namespace quarn
