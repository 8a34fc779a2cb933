/*
 * Turns requests for aircraft, unit orders and fire missions into calls on the air, support and ew
 * systems. Air sorties and fire missions are armed first and carried out by a later map click, and
 * arming one drops whatever else was pending. When orders are queued for an online match, the
 * methods that act queue a command and return true, which means sent and not yet done. Refused
 * launches and missions show the system's own message, or a general one if it gave none.
 */
#include <cmath>
#include <utility>

#include "sim/game.h"

namespace quarn {
namespace {

constexpr double REARM_ARRIVE_R = 30.0;

// The refusal's own message, else the gateway's.
std::string error_or(const std::string& error, std::string_view fallback) {
  return error.empty() ? std::string(fallback) : error;
}

}  // namespace

// Clears each kind of pending click order, so the next map click can only mean the order armed
// after this call.
void Game::_disarm_orders() {
  pending_strike_type.clear();
  pending_fort.clear();
  pending_air.reset();
  pending_support.reset();
}

// ---- Air sorties and aircraft orders.

bool Game::request_air_targeting(int team, std::string_view type_id, std::string_view loadout_id) {
  if (!air || ended) return false;
  // Checked before anything is disarmed, so a refused request leaves an earlier pending order in
  // place.
  const ArmAnswer check = air->can_launch(team, type_id, loadout_id);
  if (!check.ok) {
    _toast(error_or(check.error, "无法出击"));
    return false;
  }
  // Copied into owned strings before _disarm_orders, since the ids come in as views and may point
  // into the pending order it destroys.
  PendingAir sortie{team, std::string(type_id), std::string(loadout_id)};
  _disarm_orders();
  pending_air = std::move(sortie);
  _toast("点击地图选择任务空域/目标区域（再点「空军」取消）");
  return true;
}

void Game::cancel_pending_air() { pending_air.reset(); }

bool Game::confirm_air_sortie(double x, double z) {
  if (!pending_air || !air) return false;
  // The order is used up before it's tried, so a failed launch has to be requested again.
  const PendingAir sortie = *std::exchange(pending_air, std::nullopt);
  if (_queues_online()) {
    // Queuing a command gives no answer here, so this check is what tells the player at once that
    // the sortie can't go.
    const ArmAnswer check = air->can_launch(sortie.team, sortie.type_id, sortie.loadout_id);
    if (!check.ok) {
      _toast(error_or(check.error, "无法出击"));
      return false;
    }
    _queue_local_cmd({{"a", "air_sortie"},
                      {"team", sortie.team},
                      {"type", sortie.type_id},
                      {"loadout", sortie.loadout_id},
                      {"x", x},
                      {"z", z}});
    return true;
  }
  const ArmAnswer launched = air->launch(sortie.team, sortie.type_id, sortie.loadout_id, x, z);
  if (!launched.ok) {
    _toast(error_or(launched.error, "出击失败"));
    return false;
  }
  return true;
}

bool Game::select_air(std::string_view aircraft_id) {
  // An id that can't be selected leaves the current unit selection alone.
  if (!air || !air->select(aircraft_id)) return false;
  clear_selection();
  return true;
}

void Game::deselect_air() {
  if (air) air->deselect();
}

bool Game::order_air_selected(double x, double z) {
  if (!air) return false;
  const std::string id = air->selected_id();
  if (id.empty() || !can_command(air->aircraft_team(id))) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "air_order"}, {"id", id}, {"x", x}, {"z", z}});
    return true;
  }
  return air->order_move(id, x, z);
}

bool Game::air_order_rtb(std::string_view aircraft_id) {
  if (!air) return false;
  // An empty id means the selected aircraft; with none selected the order is refused.
  const std::string id = aircraft_id.empty() ? air->selected_id() : std::string(aircraft_id);
  if (id.empty() || !can_command(air->aircraft_team(id))) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "air_rtb"}, {"id", id}});
    return true;
  }
  return air->order_rtb(id);
}

// ---- Unit orders of the supporting arms.

bool Game::order_heli_rearm(const Unit* given) {
  Unit* unit = _own(given);
  if (!commandable(unit) || unit->type->kind_key() != "heli") return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "rearm"}, {"u", unit->nid}});
    return true;
  }
  if (!support) return false;
  const std::vector<SupplyPoint> points = support->get_supply_points(unit->team);
  if (points.empty()) {
    _toast("当前没有可用补给点");
    return false;
  }
  // The list isn't empty here, so front is valid, and the pointer refers into this local vector.
  // Only a strictly nearer point replaces it, so ties go to the first.
  const SupplyPoint* nearest = &points.front();
  for (const SupplyPoint& point : points) {
    if (std::hypot(point.x - unit->x, point.z - unit->z) < std::hypot(nearest->x - unit->x, nearest->z - unit->z)) {
      nearest = &point;
    }
  }
  _set_move_target(*unit, nearest->x, nearest->z, REARM_ARRIVE_R);
  _toast("直升机返回最近补给点重新装填/维修");
  return true;
}

bool Game::set_radar_active(const Unit* given, bool on) {
  Unit* unit = _own(given);
  if (!unit || unit->dead || !can_command(unit->team)) return false;
  const std::string kind = unit->type->kind_key();
  // An "aa" unit qualifies only if its primary weapon is also of kind "aa"; one with an
  // "autocannon" primary is refused.
  const bool emitter = kind == "radar" || kind == "sam" || (kind == "aa" && unit->wpn && unit->wpn->weapon_kind() == "aa");
  if (!emitter) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "radar"}, {"u", unit->nid}, {"on", on}});
    return true;
  }
  // Stored inverted: switching on sets radar_off to false. A repeated call with the same state
  // still succeeds and is announced again.
  unit->radar_off = !on;
  const std::string name = unit->type->name_or_role("单位");
  if (unit->team == player_team) _toast(name + (on ? " 雷达开机" : " 雷达关机（静默）"));
  if (support) support->add_log(name + (on ? " 雷达开机" : " 雷达关机（静默不辐射）"), unit->team);
  return true;
}

bool Game::set_ew_mode(const Unit* given, std::string_view mode) {
  Unit* unit = _own(given);
  if (!ew || !commandable(unit)) return false;
  if (_queues_online()) {
    // The mode is queued without a check here, while the offline path returns whatever set_mode
    // decides.
    _queue_local_cmd({{"a", "ew"}, {"u", unit->nid}, {"mode", std::string(mode)}});
    return true;
  }
  return ew->set_mode(*unit, mode);
}

std::vector<Unit*> Game::get_ew_units(int team) { return ew ? ew->get_ew_units(team) : std::vector<Unit*>{}; }

// ---- Fire missions.

SupportAssets Game::get_support_assets(int team) const {
  if (!support) return {};
  // A negative team stands for the player's own.
  const int of_team = team < 0 ? player_team : team;
  return {support->get_offmap_assets(of_team), support->get_unit_assets(of_team)};
}

SourcePreview Game::preview_support(int team, std::string_view source_kind, std::string_view source_id,
                                    const Unit* given, std::string_view mun, std::string_view mode) {
  Unit* unit = _own(given);
  if (!support) {
    SourcePreview refused;
    refused.error = "支援系统未就绪";
    return refused;
  }
  return support->preview_source(team, source_kind, source_id, unit, mun, mode);
}

bool Game::request_support_targeting(int team, std::string_view source_kind, std::string_view source_id,
                                     const Unit* given, std::string_view mun, std::string_view mode) {
  Unit* unit = _own(given);
  if (ended) return false;
  const SourcePreview source = preview_support(team, source_kind, source_id, unit, mun, mode);
  if (!source.ok) {
    _toast(error_or(source.error, "无法呼叫支援"));
    return false;
  }
  // A gun named only by its object id is kept as the unit the preview found, so that an online
  // confirmation can name it by nid.
  Unit* gun = source_kind == "unit" ? (unit ? unit : source.unit) : nullptr;
  PendingSupport mission{team,          std::string(source_kind), std::string(source_id), gun,
                         std::string(mun), std::string(mode),        std::nullopt};
  _disarm_orders();
  pending_support = std::move(mission);
  _toast("点击目标地点（点中已发现敌军可获观察校射）");
  return true;
}

void Game::cancel_pending_support() { pending_support.reset(); }

// Marks a target without firing and leaves the mission armed, so it can be plotted again before
// it's confirmed.
FirePreview Game::plot_support_target(double x, double z, const Unit* given) {
  Unit* target = _own(given);
  if (!pending_support || !support || ended) {
    FirePreview refused;
    refused.error = "没有待命中的支援任务";
    return refused;
  }
  PendingSupport& armed = *pending_support;
  // Only a living enemy of the mission's team is kept as the target; a click on any other unit
  // plots the ground point alone.
  Unit* aimed = target && !target->dead && _is_enemy_team(armed.team, target->team) ? target : nullptr;
  FirePreview preview =
      support->preview_at(armed.team, armed.source_kind, armed.source_id, armed.unit, armed.mun, armed.mode, x, z, aimed);
  if (!preview.ok) {
    _toast(error_or(preview.error, "无法标定目标"));
    // The earlier plot is dropped, or a confirm would fire at a point the player has since tried
    // to replace.
    armed.plot.reset();
    return preview;
  }
  armed.plot = SupportPlot{preview.tx, preview.tz, aimed, preview};
  return preview;
}

void Game::clear_support_plot() {
  if (pending_support) pending_support->plot.reset();
}

bool Game::confirm_support_at(double x, double z, const Unit* given) {
  Unit* target = _own(given);
  if (!pending_support || !support) return false;
  PendingSupport armed = *std::exchange(pending_support, std::nullopt);
  // A plot overrides the click, including its target. With a plot at 120, 40 and a confirming
  // click at 300, 10, the mission goes to 120, 40 with the plotted unit, or with no unit if none
  // was plotted.
  if (armed.plot) {
    x = armed.plot->x;
    z = armed.plot->z;
    target = armed.plot->unit;
  }
  if (_queues_online()) {
    Json cmd{{"a", "support"}, {"team", armed.team}, {"kind", armed.source_kind}, {"id", armed.source_id},
             {"mun", armed.mun}, {"mode", armed.mode},      {"x", x},                {"z", z}};
    // Units are named by nid in the command, and dead ones are left out of it.
    if (armed.unit && !armed.unit->dead) cmd["u"] = armed.unit->nid;
    if (target && !target->dead) cmd["tgt"] = target->nid;
    _queue_local_cmd(std::move(cmd));
    return true;
  }
  const FireRequestResult requested =
      support->request_mission(armed.team, armed.source_kind, armed.source_id, armed.unit, armed.mun, armed.mode, x, z,
                               target);
  if (!requested.ok) {
    _toast(error_or(requested.error, "呼叫失败"));
    return false;
  }
  return true;
}

}  // namespace quarn
