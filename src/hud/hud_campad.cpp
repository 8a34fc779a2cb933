// The camera pad: six custom-drawn buttons that zoom, turn and tilt the orbit camera, acting at the
// press and again every 0.12 s while held, counted in whole frames.

#include <cmath>
#include <numbers>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_tables.h"
#include "platform/ui/custom_draw.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

constexpr float CELL_W = 62.0f;
constexpr float CELL_H = 56.0f;
constexpr float PITCH_X = 68.0f;
constexpr float PITCH_Y = 62.0f;
constexpr float CORNER = 8.0f;
constexpr int COLUMNS = 2;
constexpr int ROWS = 3;
constexpr Color PAD_FILL{0.031f, 0.035f, 0.043f, 0.86f};
constexpr Color CELL_HELD{0.12f, 0.11f, 0.07f, 0.95f};
constexpr Color CELL_IDLE{0.07f, 0.075f, 0.085f, 0.92f};
constexpr Color CELL_EDGE{0.36f, 0.31f, 0.19f, 1.0f};
constexpr float STROKE = 2.0f;

// Stroke lists of the six icons about the icon's centre.
void draw_magnifier(Canvas& canvas, glm::vec2 c, Color color, bool plus) {
  canvas.draw_arc(c + glm::vec2(-2.0f, -1.0f), 9.0f, 0.0f, 2.0f * std::numbers::pi_v<float>, 25, color,
                  STROKE, true);
  canvas.draw_line(c + glm::vec2(4.0f, 5.0f), c + glm::vec2(12.0f, 13.0f), color, STROKE, true);
  canvas.draw_line(c + glm::vec2(-8.0f, -1.0f), c + glm::vec2(0.0f, -1.0f), color, 1.8f, true);
  if (plus) canvas.draw_line(c + glm::vec2(-4.0f, -5.0f), c + glm::vec2(-4.0f, 3.0f), color, 1.8f, true);
}

// An arc from -2.2 to 0.6 rad with a two-stroke arrowhead at its end (turning right) or start (left).
void draw_turn(Canvas& canvas, glm::vec2 c, Color color, bool right) {
  constexpr float R = 10.0f;
  constexpr float FROM = -2.2f;
  constexpr float TO = 0.6f;
  canvas.draw_arc(c, R, FROM, TO, 17, color, STROKE, true);
  const float a = right ? TO : FROM;
  const glm::vec2 radial{std::cos(a), std::sin(a)};
  // The direction of travel along the arc at the arrow's end: with the angle at the end, against it at
  // the start.
  const glm::vec2 tangent = (right ? 1.0f : -1.0f) * glm::vec2(-std::sin(a), std::cos(a));
  const glm::vec2 tip = c + R * radial;
  canvas.draw_line(tip, tip - 7.0f * tangent + 5.0f * radial, color, STROKE, true);
  canvas.draw_line(tip, tip - 7.0f * tangent - 5.0f * radial, color, STROKE, true);
}

// A chevron with a line: pointing up over a base line (look down) or down under a top line (level).
void draw_tilt(Canvas& canvas, glm::vec2 c, Color color, bool down) {
  const float s = down ? 1.0f : -1.0f;  // y of the chevron's tip side
  canvas.draw_polyline(
      {c + glm::vec2(-9.0f, -2.0f * s), c + glm::vec2(0.0f, 7.0f * s), c + glm::vec2(9.0f, -2.0f * s)}, color,
      STROKE, true);
  canvas.draw_line(c + glm::vec2(-11.0f, -10.0f * s), c + glm::vec2(11.0f, -10.0f * s), color, STROKE, true);
}

void draw_icon(Canvas& canvas, int button, glm::vec2 centre, Color color) {
  switch (button) {
    case 0:
      draw_magnifier(canvas, centre, color, true);
      break;
    case 1:
      draw_magnifier(canvas, centre, color, false);
      break;
    case 2:
      draw_turn(canvas, centre, color, false);
      break;
    case 3:
      draw_turn(canvas, centre, color, true);
      break;
    case 4:
      draw_tilt(canvas, centre, color, false);
      break;
    default:
      draw_tilt(canvas, centre, color, true);
      break;
  }
}

glm::vec2 cell_corner(int button) {
  return {CORNER + PITCH_X * static_cast<float>(button % COLUMNS),
          CORNER + PITCH_Y * static_cast<float>(button / COLUMNS)};
}

}  // namespace

int Hud::_campad_hit(glm::vec2 at) {
  const float x = at.x - CORNER;
  const float y = at.y - CORNER;
  if (x < 0.0f || y < 0.0f) return -1;
  const int column = static_cast<int>(x / PITCH_X);
  const int row = static_cast<int>(y / PITCH_Y);
  if (column >= COLUMNS || row >= ROWS) return -1;
  if (x - PITCH_X * static_cast<float>(column) > CELL_W || y - PITCH_Y * static_cast<float>(row) > CELL_H)
    return -1;
  return row * COLUMNS + column;
}

void Hud::_on_campad_input(const InputEvent& event) {
  std::optional<glm::vec2> press;
  bool release = false;
  if (const auto* touch = event.as<TouchEvent>(); touch && touch->finger == 0) {
    if (touch->pressed) press = touch->position;
    release = !touch->pressed;
  } else if (const auto* mouse = event.as<MouseButtonEvent>();
             mouse && !mouse->emulated && mouse->button == MouseButton::Left) {
    if (mouse->pressed) press = mouse->position;
    release = !mouse->pressed;
  }
  if (release) {
    cam_btn_down = -1;
    cam_pad->queue_redraw();
    return;
  }
  if (!press) return;
  const int button = _campad_hit(cam_pad->to_local(*press));
  if (button < 0) return;
  cam_btn_down = button;
  cam_hold_t = 0.0;
  cam_press_frame_ = true;
  UIMotion::ripple_at(*press, 26.0f, 0.75f);
  if (main_node) main_node->cam_apply_btn(button);
  _snd("ui_click", 0.25);
  cam_pad->queue_redraw();
}

void Hud::_campad_step(double delta) {
  if (cam_btn_down < 0 || !main_node) return;
  // The frame the press arrived in has acted already; the time to the first repeat starts after it.
  if (cam_press_frame_) {
    cam_press_frame_ = false;
    return;
  }
  cam_hold_t += delta;
  if (cam_hold_t < CAM_REPEAT_S) return;
  cam_hold_t = 0.0;
  main_node->cam_apply_btn(cam_btn_down);
}

void Hud::_draw_campad(Canvas& canvas) {
  const glm::vec2 size = cam_pad->size();
  canvas.draw_rect({{0.0f, 0.0f}, size}, PAD_FILL);
  canvas.draw_rect({{0.0f, 0.0f}, size}, C_GOLD_DIM, false, 1.2f);
  for (int button = 0; button < COLUMNS * ROWS; ++button) {
    const bool held = button == cam_btn_down;
    const glm::vec2 corner = cell_corner(button);
    const Rect2 cell{corner, {CELL_W, CELL_H}};
    canvas.draw_rect(cell, held ? CELL_HELD : CELL_IDLE);
    canvas.draw_rect(cell, held ? C_GOLD : CELL_EDGE, false, 1.0f);
    draw_icon(canvas, button, corner + glm::vec2(31.0f, 20.0f), held ? C_GOLD : C_TEXT);
    canvas.draw_string(font, corner + glm::vec2(31.0f, 50.0f), CAM_CAPTIONS[button], 11,
                       held ? C_GOLD : C_DIM, HAlign::center);
  }
}

}  // namespace quarn
