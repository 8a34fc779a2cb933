/*
 * Finds the ground point, unit or aircraft under a screen pixel, and turns a tap into a call on
 * the orders object. The queries share a PickView: units and aircraft are projected to pixels and
 * compared there, while the ground is found the other way round, by sending a ray from the pixel
 * into the world. handle_tap combines these queries with the game's pending modes; it reads the
 * game as const and acts only through BattleOrders.
 */
#include "shell/battlefield_picks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/camera3d.h"
#include "sim/battle_orders.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr float AIR_PICK_PX = 42.0f;
constexpr float UNIT_PICK_PX = 22.0f;
constexpr double EDGE_M = 50.0;

double type_height(const Unit& unit) { return unit.type && unit.type->h ? *unit.type->h : 3.0; }

double type_span(const Unit& unit) {
  const double w = unit.type && unit.type->w ? *unit.type->w : 9.0;
  const double d = unit.type && unit.type->d ? *unit.type->d : 9.0;
  return std::max(w, d);
}

// The unit tests aim at this point, a little above half height. With no height in the type and a
// scale of 1 it lies 0.55 * 3.0 = 1.65 above unit.y.
glm::vec3 marker_of(const Unit& unit, double unit_scale) {
  return {unit.x, unit.y + 0.55 * type_height(unit) * unit_scale, unit.z};
}

}  // namespace

// A viewport side below one pixel is raised to 1, so the aspect ratio here and the divisions in
// ray() never meet a zero size.
PickView::PickView(const Camera3D& camera, glm::vec2 viewport, const MapData* map, double ground_top)
    : view_(camera.view_matrix()),
      eye_(camera.global_position()),
      viewport_(std::max(viewport.x, 1.0f), std::max(viewport.y, 1.0f)),
      near_(camera.near),
      map_(map),
      ground_top_(ground_top) {
  view_projection_ = camera.projection_matrix(viewport_.x / viewport_.y) * view_;
  inverse_view_projection_ = glm::inverse(view_projection_);
}

std::optional<glm::vec2> PickView::screen_of(const glm::vec3& world) const {
  const glm::vec4 local = view_ * glm::vec4(world, 1.0f);
  // View space looks down negative z. Points at or before the near plane are dropped ahead of the
  // divide by w, which would mirror a point behind the eye onto the screen.
  if (local.z >= -near_) return std::nullopt;
  const glm::vec4 clip = view_projection_ * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Pixel y grows downwards, so y is flipped: in a 1280 by 720 viewport, ndc (0.5, 0.5) becomes
  // pixel (960, 180). ray() applies the inverse.
  return glm::vec2{(ndc.x * 0.5f + 0.5f) * viewport_.x, (0.5f - ndc.y * 0.5f) * viewport_.y};
}

glm::vec3 PickView::ray(glm::vec2 screen) const {
  const glm::vec2 ndc{screen.x / viewport_.x * 2.0f - 1.0f, 1.0f - screen.y / viewport_.y * 2.0f};
  const glm::vec4 far_point = inverse_view_projection_ * glm::vec4(ndc, 1.0f, 1.0f);
  return glm::normalize(glm::vec3(far_point) / far_point.w - eye_);
}

double ground_top_of(const MapData* map) {
  if (!map || map->H.empty()) return 0.0;
  const float highest = *std::max_element(map->H.begin(), map->H.end());
  return (static_cast<double>(highest) - map->base_y) * map->ve;
}

std::optional<GroundPoint> ground_point(const PickView& view, glm::vec2 screen) {
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return std::nullopt;
  const glm::dvec3 eye(view.eye());
  const glm::dvec3 dir(view.ray(screen));
  // Level and rising rays end here, so the divisions by dir.y below stay finite and give forward
  // distances for an eye above the ground.
  if (std::abs(dir.y) < 0.0001 || dir.y > 0.0) return std::nullopt;
  const MapData* map = view.map();
  const double size = map ? map->size_m : 20000.0;
  const auto height_at = [&](const glm::dvec3& p) { return map ? map->gy(p.x, p.z) : 0.0; };
  double hit_t = -eye.y / dir.y;
  if (map) {
    // March down from where the ray passes the highest ground, a fraction of a height cell at a time,
    // then bisect the step that went below the ground.
    const double cell = map->HS > 1 ? map->size_m / (map->HS - 1) : map->size_m;
    // About half a cell of horizontal travel per step: a 20 m cell and a horizontal part of 0.8
    // give 12.5 m. The 0.05 floor keeps the step finite for a ray pointing straight down.
    const double step = std::max(1.0, 0.5 * cell / std::max(std::hypot(dir.x, dir.z), 0.05));
    // Nothing can be hit above the highest ground, so that stretch is skipped: from y 500 to a top
    // of 100 at dir.y -0.5, t starts at 800. An eye already lower starts at 0.
    double t = std::max(0.0, (view.ground_top() - eye.y) / dir.y);
    double above = t;
    bool found = false;
    for (int i = 0; i < 4096 && t < 80000.0; ++i, t += step) {
      const glm::dvec3 p = eye + dir * t;
      if (p.y <= height_at(p)) {
        found = true;
        break;
      }
      above = t;
    }
    if (!found) return std::nullopt;
    double below = t;
    // `above` stays over the ground and `below` at or under it; 24 halvings shrink a 12.5 m step
    // to less than a micrometre.
    for (int i = 0; i < 24; ++i) {
      const double mid = 0.5 * (above + below);
      const glm::dvec3 p = eye + dir * mid;
      (p.y <= height_at(p) ? below : above) = mid;
    }
    hit_t = below;
  }
  if (hit_t < 0.0) return std::nullopt;
  const glm::dvec3 hit = eye + dir * hit_t;
  // The floor of 100 keeps the upper bound over EDGE_M on a tiny map, as std::clamp requires.
  const double high = std::max(100.0, size - EDGE_M);
  return GroundPoint{std::clamp(hit.x, EDGE_M, high), std::clamp(hit.z, EDGE_M, high)};
}

const Unit* unit_at_screen(const PickView& view, const Game& game, glm::vec2 screen) {
  const Unit* best_own = nullptr;
  const Unit* best_any = nullptr;
  double own_score = std::numeric_limits<double>::infinity();
  double any_score = own_score;
  for (const Unit& unit : game.units) {
    if (unit.dead || unit.riding || !game.is_visible_to_player(&unit)) continue;
    const auto centre = view.screen_of(marker_of(unit, game.unit_scale));
    if (!centre) continue;
    float radius = UNIT_PICK_PX;
    const glm::vec3 top(unit.x, unit.y + 0.5 * type_span(unit) * game.unit_scale, unit.z);
    if (const auto top_px = view.screen_of(top)) {
      radius = std::clamp(0.75f * glm::distance(*top_px, *centre) + 12.0f, 18.0f, 54.0f);
    }
    const float d = glm::distance(screen, *centre);
    if (d >= radius) continue;
    // Distance counts relative to the unit's own radius, so 15 px from a large unit (radius 54,
    // score 0.28) beats 8 px from a small one (radius 18, score 0.44). Equal scores keep the
    // earlier unit.
    const double score = d / radius;
    if (score < any_score) {
      any_score = score;
      best_any = &unit;
    }
    if (game.commandable(&unit) && score < own_score) {
      own_score = score;
      best_own = &unit;
    }
  }
  return best_own ? best_own : best_any;
}

const Aircraft* air_at_screen(const PickView& view, const Game& game, glm::vec2 screen) {
  if (!game.air) return nullptr;
  const Aircraft* best = nullptr;
  float nearest = AIR_PICK_PX;
  for (const Aircraft* craft : game.air->get_aircraft(-1)) {
    if (!game.can_command(craft->team)) continue;
    const auto at = view.screen_of({craft->x, craft->y, craft->z});
    if (!at) continue;
    const float d = glm::distance(screen, *at);
    if (d < nearest) {
      nearest = d;
      best = craft;
    }
  }
  return best;
}

std::vector<const Unit*> units_in_box(const PickView& view, const Game& game, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 low = glm::min(a, b);
  const glm::vec2 high = glm::max(a, b);
  std::vector<const Unit*> inside;
  for (const Unit& unit : game.units) {
    if (unit.dead || unit.riding || !game.commandable(&unit)) continue;
    const auto at = view.screen_of(marker_of(unit, game.unit_scale));
    if (at && at->x >= low.x && at->x <= high.x && at->y >= low.y && at->y <= high.y) inside.push_back(&unit);
  }
  return inside;
}

void handle_tap(const PickView& view, const Game& game, BattleOrders& orders, glm::vec2 screen) {
  if (game.ended) return;
  const std::optional<GroundPoint> ground = ground_point(view, screen);
  // A pending mode uses up the tap even when it meets no ground, so a tap on the sky neither
  // changes the selection nor moves anything.
  if (!game.pending_fort.empty()) {
    if (ground) orders.confirm_fort(ground->x, ground->z);
    return;
  }
  if (!game.pending_strike_type.empty()) {
    if (ground) orders.confirm_airstrike(ground->x, ground->z);
    return;
  }
  if (game.pending_air) {
    if (ground) orders.confirm_air_sortie(ground->x, ground->z);
    return;
  }
  if (game.pending_support) {
    const Unit* unit = unit_at_screen(view, game, screen);
    if (unit && Game::_is_enemy_team(game.player_team, unit->team)) {
      orders.plot_support_target(unit->x, unit->z, unit);
    } else if (ground) {
      orders.plot_support_target(ground->x, ground->z, nullptr);
    }
    return;
  }
  if (const Aircraft* craft = air_at_screen(view, game, screen)) {
    orders.select_air(craft->id);
    return;
  }
  const bool aircraft_selected = game.air && !game.air->selected_id().empty();
  if (const Unit* unit = unit_at_screen(view, game, screen)) {
    // With an aircraft selected, a unit the player cannot command becomes its destination, by the
    // unit's own position, so this works without a ground point. Tapping a commandable unit drops
    // the aircraft selection first.
    if (aircraft_selected && !game.can_command(unit->team)) {
      orders.order_air_selected(unit->x, unit->z);
    } else {
      orders.deselect_air();
      orders.tap_unit(unit);
    }
    return;
  }
  if (!ground) return;
  if (aircraft_selected) {
    orders.order_air_selected(ground->x, ground->z);
  } else {
    orders.order_move_selected(ground->x, ground->z);
  }
}

}  // namespace quarn
