// The drawing over the 3D battlefield, recorded anew every frame: flat symbols anchored to world points
// projected through the battle camera into the HUD's screen. Later symbols lie over earlier ones.
// Units and aircraft show as the player sees them; shells, missiles, helicopter countermeasures, smoke,
// illumination, tracers, blasts and floating texts of every team show whatever the player sees.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_tables.h"
#include "hud/hud_team_colors.h"
#include "hud/overlay_projector.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Projects world positions to screen points and draws flat symbols there, one group of battle
// objects after another. _draw_overlay checks what the frame needs, builds one projector and
// passes it to the helper methods, whose call order decides which symbol covers which. A
// projection may yield no point, so each symbol tests its result before drawing. Sizes in pixels
// stay constant with distance, while smoke, illumination and warning circles take their radius
// from a second projected point. The methods read the game's state and store nothing between
// frames.
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr Color BOX_FILL{0.4f, 1.0f, 0.53f, 0.12f};
constexpr Color MARKER_FILL{0.03f, 0.035f, 0.043f, 0.85f};
constexpr Color BAR_BACK{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Color FUEL = Color{0x9f / 255.0f, 0xd0 / 255.0f, 1.0f, 1.0f};
constexpr Color FLARE{1.0f, 0.72f, 0.25f, 0.9f};
constexpr Color CHAFF{0.75f, 0.78f, 0.82f, 0.85f};
constexpr Color RWR_RING{1.0f, 0.28f, 0.22f, 0.85f};
constexpr Color MISSILE_HEAD{1.0f, 0.9f, 0.7f, 0.95f};
constexpr Color MISSILE_TARGET{1.0f, 0.35f, 0.25f, 0.7f};
constexpr Color DANGER{1.0f, 0.35f, 0.25f, 0.95f};
constexpr Color CB_MARK{1.0f, 0.62f, 0.25f, 0.95f};
constexpr Color INTEL_MARK{0.4f, 0.85f, 1.0f, 0.95f};
constexpr Color WARNING_MARK{1.0f, 0.28f, 0.2f, 1.0f};
constexpr Color ILLUM_FILL{1.0f, 0.95f, 0.74f, 1.0f};
constexpr Color ILLUM_TEXT{1.0f, 0.95f, 0.76f, 0.9f};
constexpr Color SHELL_GLOW{1.0f, 0.84f, 0.5f, 0.95f};
constexpr Color SHELL_CORE{1.0f, 0.97f, 0.85f, 1.0f};
constexpr Color BLAST_OUTER{1.0f, 0.55f, 0.18f, 1.0f};
constexpr Color BLAST_INNER{1.0f, 0.9f, 0.6f, 1.0f};
constexpr float UNIT_CULL_PX = 60.0f;
constexpr float AIR_CULL_PX = 120.0f;
constexpr double MARK_LIFT = 8.0;  // m above the ground: move marks, plots, contacts, warnings, missions
constexpr int CIRCLE_POINTS = 33;

// Scales the colour's own alpha instead of replacing it, and clamps the factor first. An alpha of
// 0.5 on a colour of alpha 0.9 gives 0.45, and a factor of 3 leaves the colour as it was.
Color faded(Color color, double alpha) {
  return color.with_alpha(static_cast<float>(std::clamp(alpha, 0.0, 1.0)) * color.a);
}

// A whole number of seconds, raised to the next one, not below 0.
int taken_up(double seconds) {
  return static_cast<int>(std::ceil(std::max(0.0, seconds)));
}

void ring(Canvas& canvas, glm::vec2 centre, float radius, Color color, float width) {
  canvas.draw_arc(centre, radius, 0.0f, TWO_PI, CIRCLE_POINTS, color, width, true);
}

void cross(Canvas& canvas, glm::vec2 c, float half, Color color, float width) {
  canvas.draw_line(c - glm::vec2(half, 0.0f), c + glm::vec2(half, 0.0f), color, width, true);
  canvas.draw_line(c - glm::vec2(0.0f, half), c + glm::vec2(0.0f, half), color, width, true);
}

// The first corner is repeated at the end because a polyline does not close itself.
void diamond(Canvas& canvas, glm::vec2 c, float half, Color color, float width) {
  canvas.draw_polyline({c + glm::vec2(0, -half), c + glm::vec2(half, 0), c + glm::vec2(0, half),
                        c + glm::vec2(-half, 0), c + glm::vec2(0, -half)},
                       color, width, true);
}

// A bar of `size` with its top-left corner there: black behind, the filled part in front.
void bar(Canvas& canvas, glm::vec2 corner, glm::vec2 size, double fraction, Color color) {
  canvas.draw_rect({corner, size}, BAR_BACK);
  // The clamp keeps the filled part inside the black one when the fraction is below 0 or above 1.
  // A fraction of 0.5 on a 52 px bar fills 26 px.
  const float filled = size.x * static_cast<float>(std::clamp(fraction, 0.0, 1.0));
  if (filled > 0.0f) canvas.draw_rect({corner, {filled, size.y}}, color);
}

Color health_color(double fraction) {
  // The limit itself counts as low: exactly 0.35 gives the enemy colour.
  return fraction > 0.35 ? C_ALLY : C_ENEMY;
}

// Four dots circling on an ellipse of those half-axes about a centre, at angle speed × t + k π/2.
void orbiting_dots(Canvas& canvas, glm::vec2 centre, glm::vec2 axes, double angle, float radius,
                   Color color) {
  for (int k = 0; k < 4; ++k) {
    const double a = angle + 1.57 * k;
    canvas.draw_circle(centre + axes * glm::vec2(std::cos(a), std::sin(a)), radius, color);
  }
}

// Flares, chaff and the missile-warning ring and text of an aircraft or helicopter at its screen point.
struct Countermeasures {
  // A timer at or below zero leaves its effect out. The defaults below suit aircraft, whose call
  // passes just the three timers. Both callers fill this struct by position, so the order of the
  // fields matters: swapping two of the timers would still compile and show the wrong effect.
  double flare_t = 0.0;
  double chaff_t = 0.0;
  double rwr_t = 0.0;
  float flare_dy = 10.0f;
  glm::vec2 flare_axes{24.0f, 14.0f};
  glm::vec2 chaff_axes{20.0f, 12.0f};
  float ring_r = 30.0f;
};

void draw_countermeasures(Canvas& canvas, const std::shared_ptr<const Font>& font, glm::vec2 at,
                          const Countermeasures& cm, double t) {
  if (cm.flare_t > 0.0)
    orbiting_dots(canvas, at + glm::vec2(0.0f, cm.flare_dy), cm.flare_axes, 9.0 * t, 3.0f, FLARE);
  // The negative speed turns the chaff against the flares, so the two groups stay distinguishable
  // when both are out.
  if (cm.chaff_t > 0.0)
    orbiting_dots(canvas, at + glm::vec2(0.0f, -8.0f), cm.chaff_axes, -7.0 * t, 2.4f, CHAFF);
  if (cm.rwr_t > 0.0) {
    // The ring swings by 4 px around its base radius, between 26 and 34 px for aircraft. The text
    // is placed from the same r and so moves with the ring's upper edge.
    const float r = cm.ring_r + 4.0f * static_cast<float>(std::sin(12.0 * t));
    ring(canvas, at, r, RWR_RING, 2.4f);
    canvas.draw_string(font, at + glm::vec2(0.0f, -r - 6.0f), "导弹告警! 自动释放干扰弹", 15, C_ENEMY,
                       HAlign::center);
  }
}

// The screen radius of r metres along x at a ground point's height; `fallback` when that point is behind.
float screen_radius(const OverlayProjector& view, glm::vec2 centre, const glm::dvec3& at, double r,
                    float least, float fallback) {
  // Measures the distance on screen between the centre and a point r metres away at the same
  // height. The minimum applies to that measured distance; the fallback is returned unchanged.
  const auto edge = view.project(at + glm::dvec3(r, 0.0, 0.0));
  if (!edge) return fallback;
  return std::max(least, glm::distance(centre, *edge));
}

}  // namespace

double Hud::_safe_ground_y(double x, double z) const {
  // Without a map the ground counts as height 0. With one, coordinates are clamped to the map's
  // square, so a circle reaching past the border takes its heights from the edge: x = -50 reads
  // the ground at x = 0.
  if (!map_data) return 0.0;
  return map_data->gy(std::clamp(x, 0.0, map_data->size_m), std::clamp(z, 0.0, map_data->size_m));
}

void Hud::draw(Canvas& canvas) {
  _draw_overlay(canvas);
}

void Hud::_draw_overlay(Canvas& canvas) {
  // The helpers called from here use game and the map without testing them again, so this check
  // has to stay ahead of them.
  if (!game || !camera || !map_data) return;
  const glm::vec2 screen = size();
  // A HUD less than a pixel wide or high has no usable screen to project into.
  if (screen.x < 1.0f || screen.y < 1.0f) return;
  const OverlayProjector view(*camera, screen);
  // Drives the circling dots and the pulsing warning ring. Without a tree it stays 0 and they
  // stand still.
  const double t = tree() ? tree()->time() : 0.0;

  // 1. The selection box, which the root keeps in window pixels.
  if (box_active) {
    const CanvasLayer* layer = CanvasLayer::screen_of(*this);
    // The overlay draws in the layer's screen coordinates, so both corners are converted; without
    // a layer they are used as they are.
    const glm::vec2 a = layer ? layer->to_screen(box_start) : box_start;
    const glm::vec2 b = layer ? layer->to_screen(box_end) : box_end;
    // Orders the corners, since a box can be dragged in any direction: from (300, 200) to (100,
    // 250) gives the corner (100, 200) and the size (200, 50).
    const Rect2 box{glm::min(a, b), glm::abs(b - a)};
    canvas.draw_rect(box, BOX_FILL);
    canvas.draw_rect(box, C_ALLY, false, 1.8f);
  }

  // 2. Move marks, fading over their last 0.6 s.
  for (const MoveMark& mark : game->move_marks) {
    const auto at = view.project({mark.x, _safe_ground_y(mark.x, mark.z) + MARK_LIFT, mark.z});
    if (!at) continue;
    // The quotient exceeds 1 while more than 0.6 is left, and faded clamps it to full strength. At
    // a life of 0.3 the mark has half its alpha.
    const Color color = faded(C_ALLY, mark.life / 0.6);
    ring(canvas, *at, 22.0f, color, 2.0f);
    cross(canvas, *at, 12.0f, color, 2.0f);
  }

  // 3. Smoke clouds.
  for (const SmokeCloud& cloud : game->smoke_clouds) {
    const glm::dvec3 centre{cloud.x, _safe_ground_y(cloud.x, cloud.z) + 40.0, cloud.z};
    const auto at = view.project(centre);
    if (!at) continue;
    // A distant cloud is kept at 20 px or more, and the same 20 px is used when the edge point
    // cannot be projected.
    const float r = screen_radius(view, *at, centre, cloud.r, 20.0f, 20.0f);
    // The opacity stays at 0.5 while t is 5 or more and falls in proportion below that: t = 2
    // gives 0.2.
    const float a = static_cast<float>(std::clamp(cloud.t / 5.0, 0.0, 1.0) * 0.5);
    canvas.draw_circle(*at, r, {0.72f, 0.74f, 0.76f, a});
    // Two smaller puffs, offset by fractions of r, break the round outline. Because offsets and
    // sizes scale with r, the shape is the same at any distance.
    canvas.draw_circle(*at + glm::vec2(0.35f * r, 0.1f * r), 0.75f * r, {0.78f, 0.8f, 0.82f, 0.85f * a});
    canvas.draw_circle(*at + glm::vec2(-0.3f * r, -0.12f * r), 0.68f * r, {0.76f, 0.78f, 0.8f, 0.85f * a});
  }

  // 4. Illumination zones.
  if (game->support) {
    for (const IllumZone& zone : game->support->get_illum_zones()) {
      const glm::dvec3 centre{zone.x, _safe_ground_y(zone.x, zone.z) + 30.0, zone.z};
      const auto at = view.project(centre);
      if (!at) continue;
      const float r = screen_radius(view, *at, centre, zone.r, 24.0f, 30.0f);
      // Full brightness until 4 s are left, then a linear fade. At a ttl of 1 s b is 0.25, so the
      // fill has alpha 0.0375 and the edge 0.1375. The fill's constant 0.02 keeps it faintly
      // visible until the zone is gone.
      const float b = static_cast<float>(std::clamp(zone.ttl / 4.0, 0.0, 1.0));
      canvas.draw_circle(*at, r, ILLUM_FILL.with_alpha(0.07f * b + 0.02f));
      canvas.draw_arc(*at, r, 0.0f, TWO_PI, 37, ILLUM_FILL.with_alpha(0.55f * b), 1.8f, true);
      canvas.draw_string(font, *at + glm::vec2(0.0f, -r - 6.0f), fmt::format("照明 {}s", taken_up(zone.ttl)),
                         14, ILLUM_TEXT, HAlign::center);
    }
  }

  _draw_unit_markers(canvas, view);
  // The three methods below dereference game->air without a test of their own.
  if (game->air) {
    _draw_aircraft(canvas, view, t);
    _draw_heli_countermeasures(canvas, view, t);
    _draw_missiles(canvas, view);
  }
  if (main_node) _draw_rings(canvas, view);
  // This method and the two after it test the optional parts of the game they need, so they are
  // called unconditionally.
  _draw_fire_plot(canvas, view);
  _draw_support_marks(canvas, view);
  _draw_ordnance(canvas, view);
}

// 5. Unit markers of the units the player sees, culled 60 px off screen.
void Hud::_draw_unit_markers(Canvas& canvas, const OverlayProjector& view) const {
  for (const Unit& unit : game->units) {
    if (!unit.type || !game->is_visible_to_player(&unit)) continue;
    // Puts the marker a little above the middle of the unit's scaled height. A type without a
    // height counts as 3.0, which at a unit_scale of 1 lifts the marker by 1.65.
    const double lift = 0.55 * unit.type->h.value_or(3.0) * game->unit_scale;
    const auto at = view.project({unit.x, unit.y + lift, unit.z});
    if (!at || !view.near_screen(*at, UNIT_CULL_PX)) continue;
    // The box is 22 by 20 px with its centre on the projected point; the ring and bar below are
    // placed around that same point.
    const Rect2 box{*at - glm::vec2(11.0f, 10.0f), {22.0f, 20.0f}};
    canvas.draw_rect(box, MARKER_FILL);
    canvas.draw_rect(box, team_color(unit.team), false, 1.5f);
    canvas.draw_string(font, *at + glm::vec2(0.0f, 5.0f), kind_tag(unit.type->kind_key()), 14, {1, 1, 1, 1},
                       HAlign::center);
    if (unit.selected) ring(canvas, *at, 24.0f, C_ALLY, 2.4f);
    // An unselected unit at full health gets no bar, which keeps the field uncluttered.
    if (unit.selected || unit.hp < unit.max_hp) {
      // The lower limit of 1 prevents a division by zero when max_hp is 0.
      const double fraction = unit.hp / std::max(1.0, unit.max_hp);
      // The bar covers 17 to 13 px above the point, clear of the box, whose top edge is at 10 px.
      bar(canvas, *at + glm::vec2(-15.0f, -17.0f), {30.0f, 4.0f}, fraction, health_color(fraction));
    }
  }
}

// 6. Aircraft the player sees, culled 120 px off screen.
void Hud::_draw_aircraft(Canvas& canvas, const OverlayProjector& view, double t) const {
  const std::string selected = game->air->selected_id();
  for (const Aircraft* plane : game->air->get_aircraft(-1)) {
    if (plane->dead || !_air_visible(*plane)) continue;
    const glm::dvec3 position{plane->x, plane->y, plane->z};
    const auto at = view.project(position);
    if (!at || !view.near_screen(*at, AIR_CULL_PX)) continue;
    const Color color = relation_color(game->player_team, plane->team);
    // An empty id means no selection, and the first test stops it from matching an aircraft whose
    // own id is empty.
    const bool is_selected = !selected.empty() && plane->id == selected;

    // Pointing up the screen is the default. It remains when the nose point has no projection or
    // falls within 4 px of the aircraft, as when the view runs along its heading: normalising so
    // short a vector would give a jittering or undefined direction.
    glm::vec2 ahead{0.0f, -1.0f};
    // Heading 0 points along +z and a quarter turn along +x. The point 180 m ahead is projected
    // because the direction on screen also depends on the camera.
    const auto nose =
        view.project(position + 180.0 * glm::dvec3(std::sin(plane->heading), 0.0, std::cos(plane->heading)));
    if (nose && glm::distance(*nose, *at) > 4.0f) ahead = glm::normalize(*nose - *at);
    // The direction turned by 90 degrees: ahead (0, -1) gives side (1, 0).
    const glm::vec2 side{-ahead.y, ahead.x};
    // The tip lies 18 px ahead, the two rear corners 13 px behind and 12 px to either side. For an
    // aircraft heading up the screen that is (0, -18), (12, 13) and (-12, 13) relative to its
    // point.
    const std::vector<glm::vec2> arrow{*at + 18.0f * ahead, *at - 13.0f * ahead + 12.0f * side,
                                       *at - 13.0f * ahead - 12.0f * side};
    canvas.draw_polygon(arrow, {color.with_alpha(0.9f)});
    canvas.draw_polyline({arrow[0], arrow[1], arrow[2], arrow[0]},
                         is_selected ? C_GOLD : Color{1, 1, 1, 0.85f}, 2.0f, true);

    if (is_selected) {
      ring(canvas, *at, 26.0f, C_GOLD, 2.2f);
      // The line runs to the ground under the aim point, and is left out when that point cannot be
      // projected, though the ring still shows the selection.
      const auto aim =
          view.project({plane->aim.x, _safe_ground_y(plane->aim.x, plane->aim.z) + MARK_LIFT, plane->aim.z});
      if (aim) canvas.draw_line(*at, *aim, C_GOLD.with_alpha(0.5f), 1.6f, true);
    }
    canvas.draw_string(
        font, *at + glm::vec2(22.0f, -14.0f),
        fmt::format("{} · {} · 油{}s", plane->name, _air_state_text(*plane), taken_up(plane->fuel)), 14,
        color);
    const double hp = plane->hp / std::max(1.0, plane->max_hp);
    // The health bar takes 20 to 24 px below the point and the fuel bar 26 to 29 px, so they do
    // not touch.
    bar(canvas, *at + glm::vec2(-26.0f, 20.0f), {52.0f, 4.0f}, hp, health_color(hp));
    bar(canvas, *at + glm::vec2(-26.0f, 26.0f), {52.0f, 3.0f}, plane->fuel / std::max(1.0, plane->max_fuel),
        FUEL);
    draw_countermeasures(canvas, font, *at, {plane->flare_t, plane->chaff_t, plane->rwr_t}, t);
  }
}

// 7. Helicopters' flares, chaff and missile warning, of every team, seen or not.
void Hud::_draw_heli_countermeasures(Canvas& canvas, const OverlayProjector& view, double t) const {
  for (const Unit& unit : game->units) {
    if (unit.dead || !unit.type || unit.type->kind_key() != "heli") continue;
    // Skips helicopters with nothing to show before the cost of a projection.
    if (unit.air_flare_t <= 0.0 && unit.air_chaff_t <= 0.0 && unit.air_rwr_t <= 0.0) continue;
    const auto at = view.project({unit.x, unit.y + 18.0, unit.z});
    if (!at) continue;
    // The values follow the struct's field order: three timers, the flares' vertical offset, the
    // flare and chaff half-axes, and the ring radius.
    draw_countermeasures(
        canvas, font, *at,
        {unit.air_flare_t, unit.air_chaff_t, unit.air_rwr_t, 6.0f, {26.0f, 14.0f}, {22.0f, 12.0f}, 32.0f}, t);
  }
}

// 8. Missiles in flight, of every team: a tail to the head on the line to the target, and the target.
void Hud::_draw_missiles(Canvas& canvas, const OverlayProjector& view) const {
  const Color trail = Color::hex("#ffb24a").with_alpha(0.85f);
  const Color arm_trail = Color::hex("#ff7a3a").with_alpha(0.85f);
  for (const AirMissile* missile : game->air->missiles()) {
    // Stays empty when the target is dead or no longer found, and the missile is then not drawn.
    std::optional<glm::dvec3> target;
    // Both of these kinds look their target up by id among the aircraft. Any other kind goes
    // through the unit pointer, which _live_unit has to accept before it is read.
    if (missile->target_kind == "air" || missile->target_kind == "plane") {
      const Aircraft* plane = game->air->aircraft_by_id(missile->target_id);
      if (plane && !plane->dead) target = glm::dvec3{plane->x, plane->y, plane->z};
    } else if (const Unit* unit = _live_unit(missile->target_unit)) {
      target = glm::dvec3{unit->x, unit->y + 25.0, unit->z};
    }
    if (!target) continue;
    const glm::dvec3 start{missile->x, missile->y0, missile->z};
    // The share of the flight completed, with at least 0.1 as the divisor so that a T of 0 cannot
    // divide by zero. At t = 3 and T = 4 p is 0.75 and the tail begins at 0.57.
    const double p = std::clamp(missile->t / std::max(0.1, missile->T), 0.0, 1.0);
    // The head is found on the straight line to where the target is now, so the drawn path swings
    // along with a moving target.
    const auto head = view.project(start + (*target - start) * p);
    // Early in the flight, below p = 0.18, the tail stays at the start and the streak grows out of
    // it.
    const auto tail = view.project(start + (*target - start) * std::max(0.0, p - 0.18));
    if (head && tail) {
      canvas.draw_line(*tail, *head, missile->kind == "arm" ? arm_trail : trail, 2.6f, true);
      canvas.draw_circle(*head, 3.6f, MISSILE_HEAD);
    }
    // Projected separately from the streak, so the target is marked even when the missile's head
    // or tail is out of view.
    if (const auto aimed = view.project(*target)) {
      // The radius swings between 16 and 28 px on the missile's own time, so missiles launched at
      // different moments pulse out of step.
      ring(canvas, *aimed, 22.0f + 6.0f * static_cast<float>(std::sin(18.0 * missile->t)), MISSILE_TARGET,
           1.8f);
    }
  }
}

// 10. The armed request's plotted target with its blast circle and ETA.
void Hud::_draw_fire_plot(Canvas& canvas, const OverlayProjector& view) const {
  // A request can be armed before a point has been chosen for it; there is nothing to draw until
  // the plot exists.
  if (!game->pending_support || !game->pending_support->plot) return;
  const SupportPlot& plot = *game->pending_support->plot;
  const auto at = view.project({plot.x, _safe_ground_y(plot.x, plot.z) + MARK_LIFT, plot.z});
  if (!at) return;
  const FirePreview& preview = plot.preview;
  const Color color = preview.danger_close ? DANGER : C_GOLD.with_alpha(0.95f);
  ring(canvas, *at, 26.0f, color, 2.2f);
  cross(canvas, *at, 34.0f, color, 1.6f);
  // A radius of 1 m or less gets no blast circle; the fixed-size ring and cross still mark the
  // point.
  if (preview.radius > 1.0) {
    _draw_ground_circle(canvas, view, plot.x, plot.z, preview.radius, 32, color.with_alpha(0.55f), 1.6f);
  }
  canvas.draw_string(
      font, *at + glm::vec2(32.0f, -10.0f),
      fmt::format("{} · ETA {}s", preview.danger_close ? "危险距离" : "目标标定", taken_up(preview.eta)), 14,
      color);
  if (preview.danger_close) {
    // Rounded to the nearest metre, so 149.6 shows as 150, unlike the seconds, which are raised to
    // the next whole one.
    canvas.draw_string(
        font, *at + glm::vec2(32.0f, 8.0f),
        fmt::format("最近友军 {}m", static_cast<long long>(std::lround(preview.friendly_dist))), 13, color);
  }
}

// 11 to 14. The player team's counter-battery and intelligence contacts, warnings and own missions.
void Hud::_draw_support_marks(Canvas& canvas, const OverlayProjector& view) const {
  const int player = game->player_team;
  // Shared by contacts and missions so that their symbols sit at the same height above the ground.
  const auto ground = [&](double x, double z) {
    return view.project({x, _safe_ground_y(x, z) + MARK_LIFT, z});
  };
  if (game->support) {
    for (const CbContact& contact : game->support->get_cb_contacts(player)) {
      const auto at = ground(contact.x, contact.z);
      if (!at) continue;
      diamond(canvas, *at, 15.0f, CB_MARK, 2.0f);
      cross(canvas, *at, 6.0f, CB_MARK, 1.5f);
      canvas.draw_string(font, *at + glm::vec2(0.0f, -20.0f),
                         fmt::format("反炮兵定位 {}s", taken_up(contact.ttl)), 14, CB_MARK, HAlign::center);
    }
  }
  if (game->ew) {
    for (const IntelContact* contact : game->ew->get_intel_contacts(player)) {
      const auto at = ground(contact->x, contact->z);
      if (!at) continue;
      diamond(canvas, *at, 13.0f, INTEL_MARK, 2.0f);
      // The diagonal strokes form an X, against the upright cross of a counter-battery contact, so
      // the two diamonds differ in more than colour.
      canvas.draw_line(*at + glm::vec2(-7, -7), *at + glm::vec2(7, 7), INTEL_MARK, 1.4f, true);
      canvas.draw_line(*at + glm::vec2(-7, 7), *at + glm::vec2(7, -7), INTEL_MARK, 1.4f, true);
      canvas.draw_string(font, *at + glm::vec2(0.0f, -18.0f),
                         fmt::format("电子侦察 {}s", taken_up(contact->ttl)), 14, INTEL_MARK, HAlign::center);
      canvas.draw_string(font, *at + glm::vec2(0.0f, 28.0f), contact->source, 12, INTEL_MARK, HAlign::center);
    }
  }
  // Placed after the intelligence contacts, which depend on game->ew alone and must still appear
  // when there is no support.
  if (!game->support) return;
  for (const RadarWarning& warning : game->support->get_warnings(player)) {
    const glm::dvec3 centre{warning.x, _safe_ground_y(warning.x, warning.z) + MARK_LIFT, warning.z};
    const auto at = view.project(centre);
    if (!at) continue;
    // The ring covers 280 m on the ground, is drawn no smaller than 24 px, and takes 46 px when
    // its edge point cannot be projected.
    const float w = screen_radius(view, *at, centre, 280.0, 24.0f, 46.0f);
    ring(canvas, *at, w, WARNING_MARK.with_alpha(0.88f), 2.4f);
    ring(canvas, *at, 0.62f * w, WARNING_MARK.with_alpha(0.45f), 1.4f);
    // impact_t is a moment on the game clock, so the time left is the difference: impact at 130
    // with the clock at 127.4 shows 3 s. Once the moment has passed it shows 0.
    canvas.draw_string(font, *at + glm::vec2(0.0f, -w - 6.0f),
                       fmt::format("来袭炮击 {}s", taken_up(warning.impact_t - game->clock)), 15,
                       WARNING_MARK.with_alpha(0.88f), HAlign::center);
  }
  for (const FireMission* mission : game->support->get_missions(player)) {
    const auto at = ground(mission->tx, mission->tz);
    if (!at) continue;
    ring(canvas, *at, 30.0f, C_GOLD.with_alpha(0.9f), 2.0f);
    cross(canvas, *at, 38.0f, C_GOLD.with_alpha(0.65f), 1.5f);
    canvas.draw_string(font, *at + glm::vec2(0.0f, -36.0f),
                       fmt::format("{} {} {}s", mission->mun_short, mission->phase_txt,
                                   taken_up(mission->end_t - game->clock)),
                       14, C_GOLD, HAlign::center);
  }
}

// 15 to 18. Shells of every team; tracers and blasts only where no effects object draws them; floaters.
void Hud::_draw_ordnance(Canvas& canvas, const OverlayProjector& view) const {
  for (const Shell& shell : game->shells) {
    // A shell with no flight time is placed at its destination, which also avoids dividing by
    // zero.
    const double k = shell.T > 0.0 ? std::clamp(shell.age / shell.T, 0.0, 1.0) : 1.0;
    // Position along a straight line plus a parabola that is 0 at both ends and equals apex at k =
    // 0.5. With from.y 10, y1 30 and apex 100 the height is 90 at k = 0.25 and 120 at k = 0.5. The
    // end height is y1, while x and z come from to.
    const glm::dvec3 at_k{shell.from.x + (shell.to.x - shell.from.x) * k,
                          shell.from.y + (shell.y1 - shell.from.y) * k + 4.0 * shell.apex * k * (1.0 - k),
                          shell.from.z + (shell.to.z - shell.from.z) * k};
    const auto at = view.project(at_k);
    if (!at) continue;
    canvas.draw_circle(*at, 4.5f, SHELL_GLOW);
    canvas.draw_circle(*at, 2.0f, SHELL_CORE);
  }
  if (!game->vfx) {
    for (const Tracer& tracer : game->tracers) {
      const auto a = view.project({tracer.a.x, tracer.a.y, tracer.a.z});
      const auto b = view.project({tracer.b.x, tracer.b.y, tracer.b.z});
      // A line needs both ends, so a tracer with one end that cannot be projected is skipped.
      if (!a || !b) continue;
      const double alpha = tracer.max > 0.0 ? tracer.life / tracer.max : 0.0;
      canvas.draw_line(*a, *b, faded(rgb_color(tracer.color, 1.0f), alpha), 2.0f, true);
    }
    for (const Boom& boom : game->booms) {
      const auto at = view.project({boom.pos.x, boom.pos.y, boom.pos.z});
      if (!at || boom.max <= 0.0) continue;
      // The blast grows as its life runs out, while c fades it. At half its life the outer disc
      // has radius 32 px and alpha 0.25, the inner one 13 px and 0.425.
      const float k = static_cast<float>(1.0 - boom.life / boom.max);
      const double c = std::clamp(boom.life / boom.max, 0.0, 1.0);
      canvas.draw_circle(*at, 10.0f + 44.0f * k, BLAST_OUTER.with_alpha(static_cast<float>(0.5 * c)));
      canvas.draw_circle(*at, 4.0f + 18.0f * k, BLAST_INNER.with_alpha(static_cast<float>(0.85 * c)));
    }
  }
  for (const Floater& floater : game->floaters) {
    const auto at = view.project({floater.pos.x, floater.pos.y, floater.pos.z});
    if (!at) continue;
    // Above a life of 0.35 the text keeps its full strength, because faded clamps the quotient to
    // 1.
    const double alpha = floater.life / 0.35;
    // A black copy shifted by one pixel goes down first as a shadow, which keeps the coloured text
    // readable on bright ground.
    canvas.draw_string(font, *at + glm::vec2(1.0f, 1.0f), floater.text, 16, faded({0, 0, 0, 1}, alpha),
                       HAlign::center);
    canvas.draw_string(font, *at, floater.text, 16, faded(Color::hex(floater.color), alpha), HAlign::center);
  }
}

}  // namespace quarn
