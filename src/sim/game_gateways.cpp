#include <cmath>
#include <utility>

#include "sim/game.h"

namespace quarn {
namespace {

constexpr double REARM_ARRIVE_R = 30.0;

// The refusal's own message, else the gateway's.
std::string error_or(const ArmAnswer& answer, std::string_view fallback) {
  return answer.error.empty() ? std::string(fallback) : answer.error;
}

}  // namespace

// ---- Air sorties and aircraft orders.

bool Game::request_air_targeting(int team, std::string_view type_id, std::string_view loadout_id) {
  if (!air || ended) return false;
  const ArmAnswer check = air->can_launch(team, type_id, loadout_id);
  if (!check.ok) {
    _toast(error_or(check, "无法出击"));
    return false;
  }
  pending_air = PendingAir{team, std::string(type_id), std::string(loadout_id)};
  pending_strike_type.clear();
  pending_fort.clear();
  _toast("点击地图选择任务空域/目标区域（再点「空军」取消）");
  return true;
}

void Game::cancel_pending_air() { pending_air.reset(); }

bool Game::confirm_air_sortie(double x, double z) {
  if (!pending_air || !air) return false;
  const PendingAir sortie = *std::exchange(pending_air, std::nullopt);
  if (_queues_online()) {
    const ArmAnswer check = air->can_launch(sortie.team, sortie.type_id, sortie.loadout_id);
    if (!check.ok) {
      _toast(error_or(check, "无法出击"));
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
    _toast(error_or(launched, "出击失败"));
    return false;
  }
  return true;
}

bool Game::select_air(std::string_view aircraft_id) {
  if (!air || !air->select(aircraft_id)) return false;
  clear_selection();
  return true;
}

bool Game::order_air_selected(double x, double z) {
  if (!air) return false;
  const std::string id = air->selected_id();
  if (id.empty()) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "air_order"}, {"id", id}, {"x", x}, {"z", z}});
    return true;
  }
  return air->order_move(id, x, z);
}

bool Game::air_order_rtb() {
  if (!air) return false;
  const std::string id = air->selected_id();
  if (id.empty()) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "air_rtb"}, {"id", id}});
    return true;
  }
  return air->order_rtb(id);
}

// ---- Unit orders of the supporting arms.

bool Game::order_heli_rearm(Unit* unit) {
  if (!commandable(unit) || unit->type->kind_key() != "heli") return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "rearm"}, {"u", unit->nid}});
    return true;
  }
  if (!support) return false;
  const std::vector<GroundPoint> points = support->get_supply_points(unit->team);
  if (points.empty()) {
    _toast("当前没有可用补给点");
    return false;
  }
  const GroundPoint* nearest = &points.front();
  for (const GroundPoint& point : points) {
    if (std::hypot(point.x - unit->x, point.z - unit->z) < std::hypot(nearest->x - unit->x, nearest->z - unit->z)) {
      nearest = &point;
    }
  }
  _set_move_target(*unit, nearest->x, nearest->z, REARM_ARRIVE_R);
  _toast("直升机返回最近补给点重新装填/维修");
  return true;
}

bool Game::set_radar_active(Unit* unit, bool on) {
  if (!unit || unit->dead || !can_command(unit->team)) return false;
  const std::string kind = unit->type->kind_key();
  const bool emitter = kind == "radar" || kind == "sam" || (kind == "aa" && unit->wpn && unit->wpn->weapon_kind() == "aa");
  if (!emitter) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "radar"}, {"u", unit->nid}, {"on", on}});
    return true;
  }
  unit->radar_off = !on;
  const std::string name = unit->type->name_or_role("单位");
  if (unit->team == player_team) _toast(name + (on ? " 雷达开机" : " 雷达关机（静默）"));
  if (support) support->add_log(name + (on ? " 雷达开机" : " 雷达关机（静默不辐射）"), unit->team);
  return true;
}

bool Game::set_ew_mode(Unit* unit, std::string_view mode) {
  if (!ew || !commandable(unit)) return false;
  if (_queues_online()) {
    _queue_local_cmd({{"a", "ew"}, {"u", unit->nid}, {"mode", std::string(mode)}});
    return true;
  }
  return ew->set_mode(*unit, mode);
}

std::vector<Unit*> Game::get_ew_units(int team) { return ew ? ew->get_ew_units(team) : std::vector<Unit*>{}; }

}  // namespace quarn
