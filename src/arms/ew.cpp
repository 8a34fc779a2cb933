/*
 * Runs jamming vehicles and answers how strongly a place is jammed. Each tick rebuilds the list of
 * active emitters from the units' own state, then adds up team statistics and runs the passive
 * part. Everything else reads that list: strength_at gives the jamming at a point, and the status
 * text sums it up for a team. set_mode changes only the unit, so its effect on the list shows at
 * the next tick.
 */
#include "arms/ew.h"

#include <algorithm>
#include <cmath>

#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

// The modes that can have an emitter; silence is left out because a silent jammer never enters the
// list.
constexpr std::array<std::string_view, 3> JAMMING_MODES{"comm", "radar", "nav"};
constexpr double STATUS_JAM_MIN = 0.05;

std::string jammer_name(const Unit& unit) {
  return unit.type->name_or_role("电子战车");
}

std::string jammer_short_name(const Unit& unit) {
  return unit.type->short_name.value_or(jammer_name(unit));
}

// A jammer's mode change-over is over (its countdown adds up 0.1 s steps).
bool changeover_over(const Unit& unit) {
  // The tolerance matters because repeated subtraction of 0.1 can leave a tiny remainder instead
  // of exact zero.
  return unit.ew_mode_cd <= TIME_SLACK;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace

// The transparent comparison lets a string_view be looked up without making a string. The "off"
// row must exist, as _mode_row falls back on it.
const std::map<std::string, EwModeDef, std::less<>> ElectronicWarfare::MODES{
    {"comm", {"通信干扰", "通信", {0.72, 0.52, 1.0}}},
    {"radar", {"雷达干扰", "雷达", {0.35, 0.85, 0.95}}},
    {"nav", {"导航干扰", "导航", {1.0, 0.74, 0.32}}},
    {"off", {"静默", "静默", {0.6, 0.6, 0.6}}},
};

const std::array<std::string_view, 4> ElectronicWarfare::MODE_ORDER{"comm", "radar", "nav", "off"};

void ElectronicWarfare::setup(Game& game) {
  game_ = &game;
  emitters.clear();
  esm_tracks.clear();
  intel_contacts.clear();
  // Teams 0, 1 and 2 get a row at the start, so they have figures even before they jam anything.
  stats_ = {{0, {}}, {1, {}}, {2, {}}};
}

bool ElectronicWarfare::_fighting() const {
  return game_->phase == BattlePhase::fight && !game_->ended;
}

void ElectronicWarfare::tick(double dt) {
  if (!game_) return;
  const bool fighting = _fighting();
  // Starting from an empty list each tick drops jammers that died, moved or fell silent without
  // any removal code. The entries point into the battle's units, so the list must be filled before
  // it is counted.
  emitters.clear();
  for (Unit& unit : game_->units) _tick_jammer(unit, dt, fighting);
  _count_statistics(dt);
  _tick_passive(dt, fighting);
}

void ElectronicWarfare::_tick_jammer(Unit& unit, double dt, bool fighting) {
  // Dead units land here too, since is_ew_unit rejects them, and so stop emitting.
  if (!is_ew_unit(&unit)) {
    unit.emitting = false;
    return;
  }
  // The change-over runs down before the movement check, so it continues while the vehicle drives.
  unit.ew_mode_cd = std::max(0.0, unit.ew_mode_cd - dt);
  if (!MODES.contains(unit.ew_mode)) unit.ew_mode = "comm";
  // Moving, riding or sitting in a garrison throws away all deployment progress; even a short move
  // means the full EW_DEPLOY_TIME again.
  if (unit.riding || unit.garrison || unit.moving) {
    unit.deploy_t = 0.0;
    unit.deployed = false;
    unit.emitting = false;
    return;
  }
  unit.deploy_t = std::min(EW_DEPLOY_TIME, unit.deploy_t + dt);
  // The deployed flag makes the announcement appear once per deployment. Snapping the timer to its
  // full value removes the rounding left by the added steps.
  if (!unit.deployed && time_reached(unit.deploy_t, EW_DEPLOY_TIME)) {
    unit.deploy_t = EW_DEPLOY_TIME;
    unit.deployed = true;
    _tell(unit.team, jammer_name(unit) + " 展开完毕 · 电子战系统就绪");
    _add_log(unit.team, jammer_name(unit) + " 展开完毕，电子战系统就绪");
  }
  // Deployment goes on before the fight starts, but emission needs the fight, a finished
  // deployment, a mode other than silence and a finished change-over.
  unit.emitting = fighting && unit.deployed && unit.ew_mode != "off" && changeover_over(unit);
  if (!unit.emitting) return;
  const double radius = EW_RADIUS * game_->attacker_buff_mul("ew_radius_mul", unit.team);
  emitters.push_back({&unit, unit.team, unit.x, unit.z, unit.ew_mode, radius, 1.0});
}

void ElectronicWarfare::_count_statistics(double dt) {
  // Time adds up per emitter, not per team: two jammers of one team over a step of 0.1 add 0.2 jam
  // seconds.
  for (const EwEmitter& emitter : emitters) {
    EwTeamStats& stats = stats_[emitter.team];
    stats.jam_seconds += dt;
    if (emitter.mode == "comm") stats.comm_seconds += dt;
    if (emitter.mode == "radar") stats.radar_seconds += dt;
    if (emitter.mode == "nav") stats.nav_seconds += dt;
  }
  // Visits every known team, so one whose last jammer went silent drops back to zero.
  for (auto& [team, stats] : stats_) {
    stats.emitters = static_cast<int>(std::count_if(
        emitters.begin(), emitters.end(), [&](const EwEmitter& emitter) { return emitter.team == team; }));
  }
}

bool ElectronicWarfare::set_mode(Unit& unit, std::string_view mode) {
  if (!is_ew_unit(&unit) || !MODES.contains(mode)) return false;
  // Asking for the current mode succeeds before the change-over is looked at, so it neither
  // restarts the delay nor shows a message.
  if (unit.ew_mode == mode) return true;
  if (!changeover_over(unit)) {
    _tell(unit.team, "电子战系统切换中，稍候再切换模式");
    return false;
  }
  unit.ew_mode = std::string(mode);
  unit.ew_mode_cd = MODE_SWITCH_CD;
  // Stops the unit's emission at once; the next tick leaves it out of the list until the
  // change-over ends.
  unit.emitting = false;
  _tell(unit.team, jammer_name(unit) + " → " + mode_name(mode));
  _add_log(unit.team, jammer_short_name(unit) + " 切换干扰模式：" + mode_name(mode));
  return true;
}

// Gives the strongest enemy jamming at a point, not the sum, so overlapping jammers do not add up.
// An empty mode accepts every mode.
double ElectronicWarfare::strength_at(int team, double x, double z, std::string_view mode) const {
  double strongest = 0.0;
  for (const EwEmitter& emitter : emitters) {
    if (!_is_enemy(team, emitter.team) || (!mode.empty() && emitter.mode != mode)) continue;
    const double d = std::hypot(emitter.x - x, emitter.z - z);
    if (d > emitter.radius) continue;
    const double falloff = std::clamp(d / std::max(1.0, emitter.radius), 0.0, 1.0);
    // Strength falls evenly from 1 at the jammer to EDGE_STRENGTH at the rim, then drops to 0
    // beyond it; halfway out it is the mean of 1 and EDGE_STRENGTH. The floor of 1.0 on the radius
    // above avoids dividing by zero.
    strongest = std::max(strongest, 1.0 - (1.0 - EDGE_STRENGTH) * falloff);
  }
  return strongest;
}

const EwModeDef& ElectronicWarfare::_mode_row(std::string_view mode) const {
  const auto it = MODES.find(mode);
  // An unknown mode gets the silent row, so names and colours can be asked for with any text.
  return it == MODES.end() ? MODES.at("off") : it->second;
}

std::string ElectronicWarfare::mode_name(std::string_view mode) const {
  return _mode_row(mode).name;
}

std::string ElectronicWarfare::mode_short(std::string_view mode) const {
  return _mode_row(mode).short_name;
}

RgbColor ElectronicWarfare::mode_color(std::string_view mode) const {
  return _mode_row(mode).color;
}

bool ElectronicWarfare::is_ew_unit(const Unit* unit) const {
  // Null and dead units are refused first; a living unit must have a type.
  return unit && !unit->dead && unit->type->kind_key() == "ew";
}

// A negative team returns the living jammers of all teams. The pointers refer to the battle's own
// units, so they should not be kept past changes to that list.
std::vector<Unit*> ElectronicWarfare::get_units(int team) const {
  std::vector<Unit*> jammers;
  if (!game_) return jammers;
  for (Unit& unit : game_->units) {
    if (is_ew_unit(&unit) && (team < 0 || unit.team == team)) jammers.push_back(&unit);
  }
  return jammers;
}

EwTeamStats ElectronicWarfare::get_team_stats(int team) const {
  // Uses find rather than indexing, so asking about an unknown team returns default figures and
  // adds no row.
  const auto it = stats_.find(team);
  return it == stats_.end() ? EwTeamStats{} : it->second;
}

// Lists friendly emitters per mode, then the modes that hit at least one friendly unit. Two comm
// jammers and enemy nav jamming give "我方干扰：通信×2 · 受扰：导航".
std::string ElectronicWarfare::get_status_text(int team) const {
  std::vector<std::string> own;
  std::vector<std::string> jammed;
  for (std::string_view mode : JAMMING_MODES) {
    const auto count = std::count_if(emitters.begin(), emitters.end(), [&](const EwEmitter& emitter) {
      return emitter.mode == mode && !_is_enemy(team, emitter.team);
    });
    if (count > 0) own.push_back(mode_short(mode) + "×" + std::to_string(count));
    if (!game_) continue;
    const bool hit = std::any_of(game_->units.begin(), game_->units.end(), [&](const Unit& unit) {
      return !unit.dead && !_is_enemy(team, unit.team) &&
             strength_at(unit.team, unit.x, unit.z, mode) > STATUS_JAM_MIN;
    });
    if (hit) jammed.push_back(mode_short(mode));
  }
  std::string text = "我方干扰：" + (own.empty() ? std::string("无") : joined(own, " "));
  if (!jammed.empty()) text += " · 受扰：" + joined(jammed, "/");
  return text;
}

bool ElectronicWarfare::_is_enemy(int a, int b) const {
  return Game::_is_enemy_team(a, b);
}

bool ElectronicWarfare::_is_player_ctrl(int team) const {
  return game_ && (team == game_->player_team || game_->can_command(team));
}

// Without a battle or a support arm the entry is dropped silently.
void ElectronicWarfare::_add_log(int team, std::string_view text) {
  if (game_ && game_->support) game_->support->add_log(text, team);
}

void ElectronicWarfare::_tell(int team, std::string_view text) {
  // The control check also covers a missing battle, so game_ is set whenever the toast is shown.
  if (_is_player_ctrl(team)) game_->_toast(text);
}

}  // namespace quarn
