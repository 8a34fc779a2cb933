/*
 * Walks the player through the tutorial by testing the battle state for what the current step
 * asks. _tick_tutorial adds up the time spent on a step in tut_wait and moves on when the step's
 * test passes or its time runs out. Steps flagged in TUT_MANUAL wait for tut_manual_next instead.
 * Both routes go through _advance_tutorial, which saves the completion flag after the last step,
 * while finish_tutorial can end the run at any step.
 */
#include <algorithm>
#include <cmath>

#include "sim/battle_settings.h"
#include "sim/battle_time.h"
#include "sim/game.h"
#include "sim/tutorial_texts.h"

namespace quarn {

namespace {

constexpr double STEP_MIN_S = 0.6;
constexpr double STEP_GIVE_UP_S = 60.0;
constexpr double CAMERA_MOVE_M = 80.0;
constexpr double CAMERA_YAW_RAD = 0.18;
constexpr double CAMERA_PITCH_RAD = 0.1;

// Strictly past a limit, where a sum of ticks within the slack of it still counts as on it.
bool time_above(double elapsed, double limit) { return elapsed > limit + TIME_SLACK; }

double camera_value(const Json& view, std::string_view key) { return json_number_or(view, key, 0.0); }

}  // namespace

bool Game::_tut_step_done(int step) const {
  switch (step) {
    case 0: {
      // Without a recorded starting view there is nothing to compare the camera with, so the step
      // stays open.
      if (!tut_cam0.is_object() || tut_cam0.empty()) return false;
      const double moved = std::hypot(cam_tx_now - camera_value(tut_cam0, "tx"), cam_tz_now - camera_value(tut_cam0, "tz"));
      // Any one kind of camera change is enough. A pan of 60 along both axes counts, since its
      // length is about 84.9, above 80.
      return std::abs(cam_dist_now - camera_value(tut_cam0, "dist")) > CAMERA_MOVE_M || moved > CAMERA_MOVE_M ||
             std::abs(_wrap_angle(cam_yaw_now - camera_value(tut_cam0, "yaw"))) > CAMERA_YAW_RAD ||
             std::abs(cam_pitch_now - camera_value(tut_cam0, "pitch")) > CAMERA_PITCH_RAD;
    }
    case 1:
      return std::any_of(units.begin(), units.end(),
                         [this](const Unit& unit) { return !unit.dead && unit.selected && can_command(unit.team); });
    case 2: return tut_move_orders > 0;
    case 3: return tut_deploys > 0;
    case 4:
      return std::any_of(objectives.begin(), objectives.end(),
                         [this](const Objective& objective) { return objective.owner == side_code(player_team); });
    case 5:
      return std::none_of(units.begin(), units.end(),
                          [this](const Unit& unit) { return !unit.dead && _is_enemy_team(unit.team, player_team); });
    case 8: return std::any_of(units.begin(), units.end(), [](const Unit& unit) { return unit.riding != nullptr; });
    // board_transport sets this pointer, and step 9 then waits until no unit has anyone in its
    // carry list.
    case 9: return std::none_of(units.begin(), units.end(), [](const Unit& unit) { return !unit.carry.empty(); });
    case 10: return std::any_of(units.begin(), units.end(), [](const Unit& unit) { return unit.garrison.has_value(); });
    // A step without a test here ends by its manual flag or by the time limit.
    default: return false;
  }
}

void Game::_tick_tutorial(double dt) {
  if (tut_step >= TUT_STEP_COUNT) {
    tut_done = true;
    BattleSettings::_save_bool_setting("tutorial_done", true);
    return;
  }
  // Returning before the wait is added means a manual step cannot time out.
  if (TUT_MANUAL[static_cast<std::size_t>(tut_step)]) return;
  tut_wait += dt;
  if (time_above(tut_wait, STEP_MIN_S) && _tut_step_done(tut_step)) {
    _advance_tutorial();
  } else if (time_above(tut_wait, STEP_GIVE_UP_S)) {
    _toast("跳过这一步");
    _advance_tutorial();
  }
}

void Game::_advance_tutorial() {
  ++tut_step;
  // Each step gets its own minimum time and its own time limit.
  tut_wait = 0.0;
  _sfx("ui_ok", 0.5);
  if (tut_step >= TUT_STEP_COUNT) {
    tut_done = true;
    BattleSettings::_save_bool_setting("tutorial_done", true);
    _sfx("ui_ok", 0.9);
  }
}

void Game::tut_manual_next() {
  // The range test comes before the lookup, so tut_step is a valid index into TUT_MANUAL.
  if (!tutorial_mode || tut_done || tut_step < 0 || tut_step >= TUT_STEP_COUNT) return;
  if (TUT_MANUAL[static_cast<std::size_t>(tut_step)]) _advance_tutorial();
}

void Game::finish_tutorial(bool completed) {
  // A later call changes nothing, so an outcome already saved is not overwritten.
  if (tut_done) return;
  tut_done = true;
  BattleSettings::_save_bool_setting("tutorial_done", completed);
  _sfx("ui_ok", completed ? 0.9 : 0.5);
}

}  // namespace quarn
