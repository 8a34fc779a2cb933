/*
 * Advances the battle by one time step and ages what is shown on screen. Timers, support arms and
 * things in flight move in every phase, while income, movement, combat and objectives run only
 * during an unfinished fight. Computer play, vision, unit views and effects follow, so they see
 * the state this step has produced. The remaining methods feed sound, messages and music, with
 * explosions raising a shared heat value that tick lets fade.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "sim/cover.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double MUSIC_HEAT_DECAY = 0.065;  // per second
constexpr double BOOM_HEAT = 0.22;
constexpr double BOOM_LIFE = 0.5;
constexpr double COVER_REFRESH_S = 0.4;
constexpr double GARRISON_COVER = 0.22;
constexpr double FLOATER_RISE = 16.0;  // m/s
constexpr double RECOIL_FADE = 3.6;    // per second

// Ages every mark by dt, walking from the end so that spent marks are removed in place.
template <typename Mark>
void age_marks(std::vector<Mark>& marks, double dt) {
  for (std::size_t i = marks.size(); i-- > 0;) {
    marks[i].life -= dt;
    if (marks[i].life <= 0.0) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

UnitCoverKind unit_cover_kind(CoverKind kind) {
  switch (kind) {
    case CoverKind::building: return UnitCoverKind::building;
    case CoverKind::damaged_building: return UnitCoverKind::damaged_building;
    case CoverKind::rubble: return UnitCoverKind::rubble;
    case CoverKind::tree: return UnitCoverKind::tree;
    case CoverKind::none: break;
  }
  return UnitCoverKind::none;
}

}  // namespace

void Game::tick(double dt) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(dt > 0.0)) return;
  clock += dt;
  music_heat = std::max(0.0, music_heat - MUSIC_HEAT_DECAY * dt);
  toast_t = std::max(0.0, toast_t - dt);
  _tick_ability_timers(dt);
  for (BattleArm* arm : std::initializer_list<BattleArm*>{ew.get(), support.get(), air.get()}) {
    if (arm) arm->tick(dt);
  }
  _tick_strikes(dt);
  _tick_bombs(dt);
  _tick_shells(dt);
  if (audio && audio->offers_music_intensity()) audio->set_music_intensity(music_level());

  if (phase == BattlePhase::fight && !ended) {
    elapsed += dt;
    match_left = std::max(0.0, match_left - dt);
    // Online, this pays the teams of human seats; offline, just the local team. Computer teams get
    // no income from this loop.
    const std::vector<int> earning = online ? online_human_teams : std::vector<int>{local_team};
    for (int team : earning) {
      // Income per second is a base rate plus a share for each owned objective, then scaled by the
      // team's buff and the step length.
      const double rate = POINTS_RATE + POINTS_OBJ_RATE * owned_count_team(team);
      _team_add_money(team, rate * attacker_buff_mul("income_mul", team) * dt);
    }
    _tick_movement(dt);
    cover_tick += dt;
    // The timer restarts from 0 and drops any excess, so with steps of 0.25 s the refresh comes
    // every 0.5 s, not every 0.4 s.
    if (cover_tick >= COVER_REFRESH_S) {
      cover_tick = 0.0;
      _refresh_cover();
    }
    _tick_combat(dt);
    _tick_forts(dt);
    _tick_objectives(dt);
    _tick_objective_buffs(dt);
    // Runs after combat and objectives, so a result caused by this step is noticed in the same
    // step.
    _check_end();
  }
  _tick_ai(dt);
  _tick_vision(dt);
  if (tutorial_mode && !tut_done) _tick_tutorial(dt);
  _tick_unit_views(dt);
  _update_effects(dt);
}

double Game::music_level() const {
  if (phase == BattlePhase::deploy) return 0.12;
  if (ended) return 0.22;
  // Calm fighting gives 0.34 and full heat 0.96. Heat fades at 0.065 per second, so it takes about
  // 15 seconds to go from 1 to 0.
  return std::clamp(0.34 + 0.62 * music_heat, 0.0, 1.0);
}

void Game::_refresh_cover() {
  for (Unit& unit : units) {
    if (unit.dead) continue;
    // A garrisoned unit gets a fixed value, and neither the grid nor forts are consulted.
    if (unit.garrison) {
      unit.cover = GARRISON_COVER;
      unit.cover_kind = UnitCoverKind::building;
      continue;
    }
    const CoverSample grid = cover ? cover->at(unit.x, unit.z) : CoverSample{};
    const FortEffect fort = fort_at(unit.x, unit.z, unit.team);
    // The lower multiplier wins and a tie goes to the grid: fort 0.5 against grid 0.7 gives 0.5
    // with the sandbag kind. The two are not combined.
    if (fort.cover < grid.mult) {
      unit.cover = fort.cover;
      unit.cover_kind = UnitCoverKind::sandbag;
    } else {
      unit.cover = grid.mult;
      unit.cover_kind = unit_cover_kind(grid.kind);
    }
  }
}

void Game::_toast(std::string_view text) {
  // Setup makes both team numbers equal. If they differ while online_net_exec is set, the message
  // concerns another team and is not shown to this player.
  if (online && online_net_exec && player_team != local_team) return;
  toast_text = std::string(text);
  toast_t = TOAST_TIME;
}

void Game::_sfx(std::string_view name, double vol, std::optional<GroundPoint> at, double ref) {
  if (!audio) return;
  audio->play(name, vol, at.has_value(), at ? at->x : 0.0, at ? at->z : 0.0, ref);
}

void Game::_boom(MarkPoint pos, double size, std::string_view kind) {
  // Heat adds up across explosions and stops at 1, which five at once reach from 0.
  music_heat = std::min(1.0, music_heat + BOOM_HEAT);
  booms.push_back({pos, BOOM_LIFE, BOOM_LIFE});
  if (vfx) vfx->spawn_explosion(pos.x, pos.y, pos.z, size, kind);
}

int Game::alive_count(int team) const {
  return static_cast<int>(std::count_if(units.begin(), units.end(),
                                        [team](const Unit& unit) { return !unit.dead && unit.team == team; }));
}

void Game::_tick_unit_views(double dt) {
  for (Unit& unit : units) {
    if (unit.dead || !unit.mesh || !unit.mesh->offers_tick_view()) continue;
    // NaN tells the model that there is nothing to aim at, since 0 is a real angle meaning
    // straight ahead.
    double aim = std::numeric_limits<double>::quiet_NaN();
    if (unit.target && !unit.target->dead) {
      // The angle is relative to the unit's facing, and wrapping it lets the model turn the short
      // way round.
      aim = _wrap_angle(std::atan2(unit.target->x - unit.x, unit.target->z - unit.z) - unit.facing);
    }
    // Flying units count as under way even without a move order; ground units must be moving and
    // not holding position.
    const bool under_way = unit.type->flies() || (unit.moving && !unit.hold_pos);
    const double speed = under_way ? unit.type->model_speed() : 0.0;
    // The view gets the recoil value before it fades, so a fresh shot is shown at full strength.
    // From 1 it is gone after about 0.28 s.
    unit.mesh->tick_view(dt, aim, speed, unit.recoil_t);
    unit.recoil_t = std::max(0.0, unit.recoil_t - RECOIL_FADE * dt);
  }
}

void Game::_update_effects(double dt) {
  age_marks(tracers, dt);
  for (Floater& floater : floaters) floater.pos.y += FLOATER_RISE * dt;
  age_marks(floaters, dt);
  age_marks(booms, dt);
  age_marks(move_marks, dt);
}

}  // namespace quarn
