// Gestures on the battlefield: camera moves, box selection and taps, each tap turned into one action
// on the battle through its orders.

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "shell/sound_node.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// A finger tap must end sooner than this and within TAP_TOUCH_PX of its start. Mouse clicks are
// held to a distance but to no time limit.
constexpr double TAP_MS = 380.0;
constexpr float TAP_TOUCH_PX = 20.0f;
constexpr float TAP_MOUSE_PX = 12.0f;
constexpr float PAN_TOUCH_PX = 14.0f;
constexpr float PAN_MOUSE_PX = 8.0f;
// Shorter than TAP_MS, so the two overlap: a still finger lifted after 360 ms has armed the box,
// yet _finger_up still counts it as a tap because no box was drawn.
constexpr double LONG_PRESS_MS = 350.0;
constexpr float BOX_START_PX = 8.0f;
// A box is dropped when both sides are shorter than this, so a thin 100 by 5 px box still selects.
constexpr float BOX_MIN_PX = 18.0f;
constexpr double PITCH_PER_PX = 0.0035;

// Brings an angle into -pi..pi. A twist from 3.1 to -3.1 rad is then a turn of about 0.08 instead
// of a jump of -6.2.
double wrapped(double angle) { return std::remainder(angle, 2.0 * std::numbers::pi); }

}  // namespace

// Returns a reference, so without a tree it needs an empty map that outlives the call.
const std::map<int, glm::vec2>& Root::touches() const {
  static const std::map<int, glm::vec2> none;
  return tree() ? tree()->touches() : none;
}

// Dereferences the camera without a test: callers check it first.
PickView Root::_pick_view() const {
  const glm::vec2 viewport = tree() ? tree()->viewport_size() : glm::vec2(1280.0f, 720.0f);
  return PickView(*camera, viewport, map_data.get(), ground_top_);
}

std::optional<GroundPoint> Root::_ground_point(glm::vec2 screen) const {
  if (!camera) return std::nullopt;
  return ground_point(_pick_view(), screen);
}

const Unit* Root::_unit_at_screen(glm::vec2 screen) const {
  if (!camera || !game) return nullptr;
  return unit_at_screen(_pick_view(), *game, screen);
}

const Aircraft* Root::_air_at_screen(glm::vec2 screen) const {
  if (!camera || !game) return nullptr;
  return air_at_screen(_pick_view(), *game, screen);
}

void Root::_handle_tap(glm::vec2 screen) {
  if (!camera || !game || !orders) return;
  handle_tap(_pick_view(), *game, *orders, screen);
}

void Root::_sync_hud_box() {
  if (!hud) return;
  hud->box_active = box_active;
  hud->box_start = box_start;
  hud->box_end = box_end;
}

// Runs on release, after _finger_up has cleared box_active. A box that is too small returns early
// and leaves box_mode on, so the player can draw again; a large enough one ends the mode even if
// it caught no unit.
void Root::_finish_box_select() {
  if (hud) hud->box_active = false;
  if (!game || game->ended || !camera) return;
  const glm::vec2 size = glm::abs(box_end - box_start);
  if (size.x < BOX_MIN_PX && size.y < BOX_MIN_PX) return;
  const int selected = orders ? orders->select_units(units_in_box(_pick_view(), *game, box_start, box_end)) : 0;
  if (selected > 0 && audio) audio->play("ui_click", 0.45);
  box_mode = false;
}

// Records the distance, angle and midpoint that the next two-finger drag is measured against. The
// map is ordered by finger id, so _finger_drag takes the same first two fingers.
void Root::_begin_multi_touch() {
  const auto& down = touches();
  if (down.size() < 2) return;
  const glm::vec2 a = down.begin()->second;
  const glm::vec2 b = std::next(down.begin())->second;
  _two_prev_dist = glm::distance(a, b);
  _two_prev_angle = std::atan2(b.y - a.y, b.x - a.x);
  _two_prev_mid = (a + b) * 0.5f;
}

// Arms box selection once a single finger has stayed down, without panning, for LONG_PRESS_MS. It
// acts on elapsed time, since a finger at rest sends no drag event. The tree needs no test past
// the empty check, because touches() is empty without one.
void Root::_long_press_step() {
  const auto& down = touches();
  if (down.empty()) {
    // A release that a HUD control took never reached the gestures: nothing is held any more.
    _two_prev_dist = 0.0;
    single_blocked = false;
    return;
  }
  if (down.size() != 1 || !tap_candidate || touch_moved || box_armed || box_active || !game) return;
  if (tree()->time() * 1000.0 - touch_start_ms < LONG_PRESS_MS) return;
  // With a strike or fort pending the box stays unarmed, so a drag goes on panning unless box_mode
  // is set.
  if (!game->pending_strike_type.empty() || !game->pending_fort.empty()) return;
  box_armed = true;
  if (hud) hud->box_active = false;
}

// Expects touches() to hold the new finger already: a count of 1 means the first finger, which
// starts a possible tap.
void Root::_finger_down(int /*finger*/, glm::vec2 at) {
  const std::size_t count = touches().size();
  if (count == 1) {
    single_blocked = false;
    touch_start = at;
    touch_start_ms = tree()->time() * 1000.0;
    touch_moved = false;
    tap_candidate = true;
  } else {
    tap_candidate = false;
    // Keeps the finger left over from a pinch from panning or drawing a box. The block lasts until
    // no finger is down.
    single_blocked = true;
    if (count != 2) return;
    touch_moved = true;
  }
  box_armed = false;
  box_active = false;
  _sync_hud_box();
  if (count == 2) _begin_multi_touch();
}

void Root::_finger_up(int finger, glm::vec2 at) {
  const auto& down = touches();
  // Gives the right count whether or not the tree has already removed the lifted finger.
  const std::size_t remaining = down.size() - (down.count(finger) ? 1 : 0);
  // Zero marks the pair's baseline as void, so the next two-finger drag just records a new one and
  // the camera does not jump.
  if (remaining < 2) _two_prev_dist = 0.0;
  if (remaining > 0) return;
  single_blocked = false;
  // The box is tested before the tap, so a release that ends a box does not also act as a tap.
  if (box_active) {
    box_active = false;
    box_armed = false;
    _finish_box_select();
  } else if (tap_candidate) {
    tap_candidate = false;
    const double held = tree()->time() * 1000.0 - touch_start_ms;
    if (!touch_moved && held < TAP_MS && glm::distance(at, touch_start) < TAP_TOUCH_PX) _handle_tap(at);
  }
  box_armed = false;
  tap_candidate = false;
  if (hud) hud->box_active = false;
}

void Root::_finger_drag(int /*finger*/, glm::vec2 at, glm::vec2 relative) {
  const auto& down = touches();
  if (down.size() >= 2) {
    const glm::vec2 a = down.begin()->second;
    const glm::vec2 b = std::next(down.begin())->second;
    const double dist = glm::distance(a, b);
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    const glm::vec2 mid = (a + b) * 0.5f;
    // Distances of a pixel or less are skipped: the ratio would divide by zero or swing wildly.
    if (_two_prev_dist > 1.0 && dist > 1.0) {
      const double ratio = dist / _two_prev_dist;
      // Spreading the fingers brings the camera closer: from 200 to 220 px the ratio is 1.1, and a
      // distance of 550 becomes 500.
      if (std::abs(ratio - 1.0) > 0.002) cam_dist = std::clamp(cam_dist / ratio, 120.0, _max_cam_dist());
      const double twist = wrapped(angle - _two_prev_angle);
      if (std::abs(twist) > 0.001) cam_yaw = wrapped(cam_yaw - twist);
      const double rise = mid.y - _two_prev_mid.y;
      // Moving both fingers down the screen by 100 px adds 0.35 to the pitch, within the limits.
      if (std::abs(rise) > 0.001) cam_pitch = std::clamp(cam_pitch + PITCH_PER_PX * rise, 0.22, 1.25);
      _update_camera();
    }
    _two_prev_dist = dist;
    _two_prev_angle = angle;
    _two_prev_mid = mid;
    return;
  }
  if (down.size() != 1 || single_blocked) return;
  if (box_active || box_armed || box_mode) {
    // The box opens at the point of the press, not where the finger passed the threshold, so the
    // first pixels of the drag are not lost.
    if (!box_active && glm::distance(at, touch_start) > BOX_START_PX) {
      box_active = true;
      box_start = touch_start;
    }
    if (box_active) {
      box_end = at;
      touch_moved = true;
      _sync_hud_box();
    }
    return;
  }
  // Stays set until a new first finger, so dragging out and back to the start does not count as a
  // tap.
  if (glm::distance(at, touch_start) > PAN_TOUCH_PX) touch_moved = true;
  if (touch_moved) pan_camera(-relative.x, relative.y);
}

void Root::unhandled_input(InputEvent& event) {
  // Escape is tested before the game and menu checks, so it works in the menu too. During the
  // splash it is consumed without effect.
  if (event.is_key_press(SDLK_ESCAPE)) {
    event.handled = true;
    if (!_splash_active) _handle_back_request();
    return;
  }
  if (!game || !camera || menu_active) return;
  if (const auto* touch = event.as<TouchEvent>()) {
    touch->pressed ? _finger_down(touch->finger, touch->position) : _finger_up(touch->finger, touch->position);
    event.handled = true;
  } else if (const auto* drag = event.as<TouchDragEvent>()) {
    _finger_drag(drag->finger, drag->position, drag->relative);
    event.handled = true;
  } else if (const auto* button = event.as<MouseButtonEvent>()) {
    if (button->emulated || button->button != MouseButton::Left) return;
    if (button->pressed) {
      mouse_down = true;
      mouse_start = button->position;
      mouse_moved = false;
    } else {
      // mouse_down is set just by a press that arrived here, so a release whose press was taken
      // elsewhere does not tap.
      if (mouse_down && !mouse_moved && glm::distance(button->position, mouse_start) < TAP_MOUSE_PX) {
        _handle_tap(button->position);
      }
      mouse_down = false;
    }
    event.handled = true;
  } else if (const auto* wheel = event.as<MouseWheelEvent>()) {
    if (wheel->emulated || wheel->steps == 0.0f) return;
    // The sign alone counts: an event of three steps zooms as far as an event of one.
    cam_zoom(wheel->steps > 0.0f ? 1 : -1);
    event.handled = true;
  } else if (const auto* motion = event.as<MouseMotionEvent>()) {
    if (motion->emulated || !mouse_down) return;
    if (glm::distance(motion->position, mouse_start) > PAN_MOUSE_PX) mouse_moved = true;
    if (mouse_moved) pan_camera(-motion->relative.x, motion->relative.y);
    event.handled = true;
  }
}

}  // namespace quarn
