/*
 * Works out who sees a target and which radar notices a firing gun or an incoming strike. Jamming
 * strengths from the electronic-warfare object weaken both: they lower observer quality, shorten
 * radar range, delay warnings and widen position errors. _first_fire runs once per mission and
 * fills radar_events and warnings; _tick_radar later turns due events into contacts, delivers
 * delayed warnings and expires both lists. Both rely on _find_radar, which accepts only deployed,
 * stationary radars of the given team.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arms/fire_support.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double RADAR_RANGE_MIN = 1200.0;
// The unit type's own radar range is held between these two limits before jamming is applied.
constexpr double RADAR_RANGE_MAX = 4200.0;
constexpr double RADAR_RANGE_FLOOR = 300.0;
constexpr double RADAR_RANGE_MUL = 0.5;
// Spread of each axis separately, not of the total distance.
constexpr double CB_ERROR_SIGMA = 13.0;  // m before jamming
constexpr double RADAR_ERR_MUL = 2.0;    // at full jamming
// Seconds a warning stays listed after the predicted impact.
constexpr double WARNING_AFTER_IMPACT = 2.5;
// Jamming above this is mentioned in the contact messages; the position error grows with any
// jamming, mentioned or not.
constexpr double NOTED_JAM = 0.05;
constexpr double ILLUM_OBSERVER_BONUS = 0.08;
constexpr double SIGHTED_TARGET_BONUS = 0.05;

// Starting quality by unit kind, before distance, light and jamming are applied. Kinds not named
// here still observe, at 0.35.
double observer_class_value(std::string_view kind) {
  if (kind == "drone") return 0.95;
  if (kind == "recon") return 0.85;
  if (kind == "sniper") return 0.7;
  for (std::string_view line : {"inf", "mg", "atgm", "tank", "ifv", "apc", "atv", "heli"}) {
    if (kind == line) return 0.45;
  }
  return 0.35;
}

}  // namespace

// ---- Jamming.

double FireSupport::_jam(int team, GroundPoint at, std::string_view mode) const {
  // Without a battle or an electronic-warfare object there is no jamming, so callers need no check
  // of their own.
  return game_ && game_->ew ? game_->ew->strength_at(team, at.x, at.z, mode) : 0.0;
}

double FireSupport::_radar_jam(const Unit& radar) const { return _jam(radar.team, {radar.x, radar.z}, "radar"); }

double FireSupport::_comm_jam_for(int team, GroundPoint a, GroundPoint b) const {
  return std::max(_jam(team, a, "comm"), _jam(team, b, "comm"));
}

double FireSupport::_nav_jam_for(int team, GroundPoint a, GroundPoint b) const {
  return std::max(_jam(team, a, "nav"), _jam(team, b, "nav"));
}

// ---- Observers.

ObserverQuality FireSupport::observer_quality(int team, double x, double z, const Unit* target) const {
  ObserverQuality result;
  if (!game_) return result;
  double best = 0.0;
  const Unit* best_unit = nullptr;
  // A dead target gives no bonus; a living one counts when it is spotted or still has reveal time
  // left.
  const bool sighted = target && !target->dead && (target->spotted || target->revealed > 0.0);
  const bool lit = _in_illum(x, z);
  // Jamming at the target is the same for each observer, so it is looked up once before the loop.
  const double target_comm = _jam(team, {x, z}, "comm");
  for (const Unit& unit : game_->units) {
    // Any team that _is_enemy does not call hostile contributes observers, not just the requesting
    // team.
    if (unit.dead || unit.riding || _is_enemy(team, unit.team)) continue;
    const std::string kind = unit.type->kind_key();
    if (kind == "radar") continue;
    const double vision = unit.type->observer_range();
    const double d = std::hypot(unit.x - x, unit.z - z);
    if (d > vision) continue;
    const bool airborne = unit.type->flies();
    // Flying observers need no clear line of sight, and they get no bonus from illumination
    // either.
    if (!airborne && !game_->_los_clear(unit.x, unit.z, x, z)) continue;
    double value = observer_class_value(kind);
    // Full value up to 15% of the vision range, then falling in a straight line to 0.55 from 60%
    // outwards. A drone at half its range gives 0.95 * 0.65 = 0.6175. The inner max keeps a zero
    // range from dividing by zero.
    value *= std::clamp(1.15 - d / std::max(1.0, vision), 0.55, 1.0);
    if (!airborne && lit) value = std::min(1.0, value + ILLUM_OBSERVER_BONUS);
    if (sighted) value = std::min(1.0, value + SIGHTED_TARGET_BONUS);
    const double comm = std::max(_jam(team, {unit.x, unit.z}, "comm"), target_comm);
    // Full jamming costs a flying observer 45% and a ground observer 22.5%. A ground value of 0.6
    // under jamming of 0.4 becomes 0.6 * 0.91 = 0.546.
    if (comm > 0.01) value *= 1.0 - (airborne ? 0.45 : 0.225) * comm;
    // Observers do not add up: the best one decides, and on a tie the earlier unit in the list
    // keeps the place.
    if (value > best) {
      best = value;
      best_unit = &unit;
    }
  }
  result.q = std::clamp(best, 0.0, 1.0);
  if (best_unit) result.source = best_unit->type->name_or_role(best_unit->type->kind_key());
  // Reports the jamming at the target only, even when the chosen observer suffered more at its own
  // position.
  result.comm_jam = target_comm;
  return result;
}

// ---- Counter-battery radar.

bool FireSupport::_radar_ready(const Unit* unit) const {
  // The deployed flag alone is not enough: _tick_deployment skips riding units and leaves their
  // flag as it was, and a unit may have begun to move since the last tick.
  return unit && !unit->dead && !unit->riding && !unit->garrison && !unit->moving &&
         unit->type->kind_key() == "radar" && !unit->radar_off && unit->deployed;
}

double FireSupport::_radar_range(const Unit* unit) const {
  if (!unit) return 0.0;
  double range = std::clamp(unit->type->radar_range(), RADAR_RANGE_MIN, RADAR_RANGE_MAX);
  const double jam = _radar_jam(*unit);
  // Full jamming halves the range. A 3000 m radar under jamming of 0.6 reaches 3000 * (1 - 0.3) =
  // 2100 m.
  if (jam > 0.01) range *= 1.0 - RADAR_RANGE_MUL * std::clamp(jam, 0.0, 1.0);
  return std::max(RADAR_RANGE_FLOOR, range);
}

RadarLookup FireSupport::_find_radar(int team, double x, double z) const {
  RadarLookup best;
  if (!game_) return best;
  for (Unit& unit : game_->units) {
    if (unit.team != team || !_radar_ready(&unit)) continue;
    const double range = _radar_range(&unit);
    const double d = std::hypot(unit.x - x, unit.z - z);
    // Keeps the nearest radar that covers the point with its own jammed range; at equal distance
    // the first one found stays.
    if (d > range || (best.unit && d >= best.dist)) continue;
    best = {&unit, d, range};
  }
  return best;
}

bool FireSupport::_has_cb_contact(int team, double x, double z) const {
  return std::any_of(cb_contacts.begin(), cb_contacts.end(), [&](const CbContact& contact) {
    return contact.team == team && contact.ttl > 0.0 && std::hypot(contact.x - x, contact.z - z) <= CB_BONUS_RADIUS;
  });
}

std::vector<CbContact> FireSupport::get_cb_contacts(int team) const {
  std::vector<CbContact> list;
  for (const CbContact& contact : cb_contacts) {
    if (contact.team == team && contact.ttl > 0.0) list.push_back(contact);
  }
  return list;
}

std::vector<RadarWarning> FireSupport::get_warnings(int team) const {
  std::vector<RadarWarning> list;
  for (const RadarWarning& warning : warnings) {
    if (warning.team == team && warning.delivered) list.push_back(warning);
  }
  return list;
}

// Makes two separate radar searches for each hostile team: one around the gun, which leads to a
// contact, and one around the target, which leads to a warning. A team can get either, both or
// neither.
void FireSupport::_first_fire(FireMission& mission) {
  mission.first_fire_done = true;
  const int team = mission.team;
  const double now = game_->clock;
  const Unit* gun = mission.unit;
  for (int r_team : {0, 1, 2}) {
    if (!_is_enemy(team, r_team)) continue;
    // Fire without a living on-map gun gives no position to locate, so it can raise a warning but
    // no contact.
    if (gun && !gun->dead) {
      const RadarLookup radar = _find_radar(r_team, gun->x, gun->z);
      if (radar.unit) {
        const double jam = std::clamp(_radar_jam(*radar.unit), 0.0, 1.0);
        radar_events.push_back({team, r_team, gun->x, gun->z, now + RADAR_DETECT_DELAY + EwArm::RADAR_DELAY_ADD * jam,
                                mission.id, mission.unit, jam});
      }
    }
    const RadarLookup radar = _find_radar(r_team, mission.tx, mission.tz);
    if (!radar.unit) continue;
    // One warning per team and mission, however many radars cover the target.
    const bool warned = std::any_of(warnings.begin(), warnings.end(), [&](const RadarWarning& warning) {
      return warning.team == r_team && warning.mission_id == mission.id;
    });
    if (warned) continue;
    const double comm =
        std::clamp(_comm_jam_for(r_team, {mission.tx, mission.tz}, {radar.unit->x, radar.unit->z}), 0.0, 1.0);
    const double delay = EwArm::COMM_WARN_DELAY * comm;
    RadarWarning warning;
    warning.team = r_team;
    warning.x = mission.tx;
    warning.z = mission.tz;
    // Predicted from the first round; later rounds of the same mission raise no further warning.
    warning.impact_t = now + mission.flight;
    warning.mission_id = mission.id;
    warning.mun_short = mission.mun_short;
    warning.warn_t = now + delay;
    warning.delayed = delay > 0.01;
    warning.warn_jam = comm;
    warning.radar_jam = _radar_jam(*radar.unit);
    _team_stat_add(r_team, &SupportTeamStats::warnings);
    // Must come before the move into the list: delivery sets the delivered flag on this object,
    // and the stored copy then keeps _tick_radar from announcing it again.
    if (!warning.delayed) _deliver_warning(warning);
    warnings.push_back(std::move(warning));
  }
}

void FireSupport::_deliver_warning(RadarWarning& warning) {
  warning.delivered = true;
  // Counted from the moment of delivery, so a delayed warning shows the time that is left. 11.3 s
  // is shown as 12, and an impact already past as 0.
  const long eta = std::max(0L, static_cast<long>(std::ceil(warning.impact_t - game_->clock)));
  const std::string text = fmt::format("雷达告警：敌方炮击来袭 · 预计 {} 秒后落弹", eta);
  _tell_player_team(warning.team, warning.delayed ? text + "（通信受扰，预警延迟）" : text);
  add_log(text, warning.team);
}

// Walks each list from the back, so erasing an entry does not shift those still to be visited.
void FireSupport::_tick_radar(double dt) {
  for (std::size_t i = radar_events.size(); i-- > 0;) {
    if (!time_reached(game_->clock, radar_events[i].t_detect)) continue;
    // Copied before the erase, which would leave a reference pointing at another entry or past the
    // end.
    const RadarEvent event = radar_events[i];
    radar_events.erase(radar_events.begin() + static_cast<std::ptrdiff_t>(i));
    // Searched again at detection time, so a radar that has moved, died or switched off loses the
    // event, while another one in range may take it over. The position is still the one the gun
    // fired from.
    const RadarLookup radar = _find_radar(event.r_team, event.x, event.z);
    if (!radar.unit) continue;
    const double jam = std::clamp(_radar_jam(*radar.unit), 0.0, 1.0);
    // Grows from 13 m without jamming to 26 m at full jamming; jamming of 0.5 gives 19.5 m.
    const double sigma = CB_ERROR_SIGMA * (1.0 + (RADAR_ERR_MUL - 1.0) * jam);
    CbContact contact;
    contact.team = event.r_team;
    // Both axes draw from the battle's shared generator. Adding, dropping or reordering draws
    // changes later random results.
    contact.x = event.x + game_->rng.randfn(0.0f, static_cast<float>(sigma));
    contact.z = event.z + game_->rng.randfn(0.0f, static_cast<float>(sigma));
    contact.ttl = CB_CONTACT_TTL;
    contact.max = CB_CONTACT_TTL;
    contact.source = radar.unit->type->name_or_role("雷达");
    contact.mission_id = event.mission_id;
    contact.unit = event.unit;
    contact.t = game_->clock;
    contact.radar_jam = jam;
    contact.sigma = sigma;
    _team_stat_add(event.r_team, &SupportTeamStats::cb_detections);
    const bool jammed = jam > NOTED_JAM;
    _tell_player_team(event.r_team, jammed ? "反炮兵雷达：发现敌方火炮发射阵地 · 已标记坐标（受雷达干扰，定位误差较大）"
                                           : "反炮兵雷达：发现敌方火炮发射阵地 · 已标记坐标");
    add_log(fmt::format("反炮兵雷达定位：敌方火炮发射点 → 坐标 {:.0f},{:.0f}{}", contact.x, contact.z,
                        jammed ? "（雷达受扰）" : ""),
            event.r_team);
    cb_contacts.push_back(std::move(contact));
  }
  for (std::size_t i = cb_contacts.size(); i-- > 0;) {
    // A contact added above in this same call already loses dt here.
    cb_contacts[i].ttl -= dt;
    if (cb_contacts[i].ttl <= TIME_SLACK) cb_contacts.erase(cb_contacts.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = warnings.size(); i-- > 0;) {
    RadarWarning& warning = warnings[i];
    // Delivery is checked before expiry, so a warning due for both in one tick is still announced
    // before it is erased.
    if (!warning.delivered && time_reached(game_->clock, warning.warn_t)) _deliver_warning(warning);
    if (time_reached(game_->clock, warning.impact_t + WARNING_AFTER_IMPACT)) {
      warnings.erase(warnings.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace quarn
