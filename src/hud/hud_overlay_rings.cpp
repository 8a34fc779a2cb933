// The overlay's range rings and supply circles: radar cover, gun and weapon ranges of the player
// team's selected units, jamming circles, the range of the gun an armed request fires from, and the
// team's supply circles. Ground circles are sampled at a fixed number of points, each at its own ground
// height, and left out whole when any point is behind the camera.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hud/hud.h"
#include "hud/hud_team_colors.h"
#include "hud/overlay_projector.h"
#include "hud/range_ring.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Works out which range circles the current selection calls for, then samples and draws them on
// the terrain. _range_rings builds a fresh list from the units, the active jammers and the armed
// request, and _draw_rings turns each entry into a ground circle with a label. The entries point
// at the game's units, so the list is meant for immediate use. Supply circles follow under a
// condition of their own.
constexpr std::size_t WEAPON_RING_CAP = 8;
constexpr double RING_LIFT = 6.0;  // m above the ground at each point
constexpr double JAMMED_BELOW = 0.95;
constexpr Color RADAR_OFF{0.6f, 0.6f, 0.6f, 0.3f};
constexpr Color RADAR_JAMMED{1.0f, 0.45f, 0.35f, 0.5f};
constexpr Color RADAR_ON{0.55f, 0.85f, 1.0f, 0.45f};
constexpr Color GUN_RANGE{1.0f, 0.85f, 0.45f, 0.38f};
constexpr Color ESM_RING{0.35f, 0.85f, 0.95f, 0.3f};
constexpr Color JAM_RING{0.78f, 0.55f, 1.0f, 0.38f};
constexpr Color WEAPON_RANGE{0.8f, 0.88f, 1.0f, 0.34f};
constexpr Color SUPPLY{0.45f, 0.9f, 0.55f, 0.38f};

// The radar's range before jamming: its roster vision clamped to 1200..4200 m.
double unjammed_radar_range(const Unit& unit) {
  return std::clamp(unit.type->radar_range(), 1200.0, 4200.0);
}

// An ordinary unit's weapon reach: the primary's, or the secondary's when longer and still loaded.
double weapon_reach(const Unit& unit) {
  double reach = unit.wpn ? unit.wpn->direct_fire_range() : 0.0;
  // A secondary weapon without rounds is ignored, so the ring shrinks back to the primary's reach
  // once they are spent.
  if (unit.wpn2 && unit.rounds2 > 0.0) reach = std::max(reach, unit.wpn2->direct_fire_range());
  return reach;
}

}  // namespace

std::vector<RangeRing> Hud::_range_rings() const {
  std::vector<RangeRing> rings;
  if (!game) return rings;
  const int player = game->player_team;
  for (const Unit& unit : game->units) {
    if (unit.dead || !unit.selected || !unit.type || unit.team != player) continue;
    const std::string kind = unit.type->kind_key();
    if (kind == "radar") {
      const double unjammed = unjammed_radar_range(unit);
      // Without support there is no separate figure, so both ranges are equal and the radar cannot
      // count as jammed.
      const double range = game->support ? game->support->_radar_range(&unit) : unjammed;
      // Tested first, so a radar that is switched off is shown as off even when its range is also
      // reduced.
      if (unit.radar_off) {
        rings.push_back({&unit, range, RADAR_OFF, "雷达关机"});
      } else if (range < JAMMED_BELOW * unjammed) {
        rings.push_back({&unit, range, RADAR_JAMMED, "雷达覆盖·受扰"});
      } else {
        rings.push_back({&unit, range, RADAR_ON, "雷达覆盖"});
      }
    } else if (Game::_is_fire_support_unit(&unit) && unit.wpn) {
      rings.push_back({&unit, unit.wpn->gun_range(), GUN_RANGE, "射程"});
    } else if (kind == "ew") {
      rings.push_back({&unit, EwArm::ESM_RANGE, ESM_RING, "电子侦察"});
      // An emitting unit gets its jamming circle from the emitter loop below; adding one here as
      // well would draw it twice.
      if (!unit.emitting) rings.push_back({&unit, EwArm::EW_RADIUS, JAM_RING, "干扰范围"});
    } else if (unit.wpn && rings.size() < WEAPON_RING_CAP) {
      const double reach = weapon_reach(unit);
      if (reach > 0.0) rings.push_back({&unit, reach, WEAPON_RANGE, "射程"});
    }
  }
  if (game->ew) {
    for (const EwEmitter& emitter : game->ew->get_emitters()) {
      const Unit* unit = _live_unit(emitter.unit);
      if (!unit || !_jammer_shown(*unit)) continue;
      // An emitter with no radius of its own falls back to the common one.
      rings.push_back({unit, emitter.radius > 0.0 ? emitter.radius : EwArm::EW_RADIUS,
                       rgb_color(game->ew->mode_color(emitter.mode), 0.44f),
                       game->ew->mode_short(emitter.mode) + "干扰"});
    }
  }
  if (game->pending_support && game->pending_support->source_kind == "unit") {
    const Unit* gun = _live_unit(game->pending_support->unit.get());
    // A selected gun is left to the first loop, which prevents a doubled ring and label.
    if (gun && gun->wpn && !gun->selected) rings.push_back({gun, gun->wpn->gun_range(), GUN_RANGE, "射程"});
  }
  return rings;
}

// Shown while a unit's fire request is armed, or while the player has a living fire-support unit
// or helicopter selected. A true result also guarantees that game->support exists, which
// _draw_rings relies on.
bool Hud::_supply_circles_shown() const {
  if (!game || !game->support) return false;
  if (game->pending_support && game->pending_support->source_kind == "unit") return true;
  return std::any_of(game->units.begin(), game->units.end(), [&](const Unit& unit) {
    if (unit.dead || !unit.selected || !unit.type || unit.team != game->player_team) return false;
    return Game::_is_fire_support_unit(&unit) || unit.type->kind_key() == "heli";
  });
}

void Hud::_draw_ground_circle(Canvas& canvas, const OverlayProjector& view, double x, double z, double r,
                              int segments, Color color, float width) const {
  std::vector<glm::vec2> points;
  points.reserve(static_cast<std::size_t>(segments) + 1);
  // The end is included, so the last point falls on the first and closes the line: 36 segments
  // give 37 points, 10 degrees apart.
  for (int k = 0; k <= segments; ++k) {
    const double a = 2.0 * std::numbers::pi * k / segments;
    const double px = x + r * std::cos(a);
    const double pz = z + r * std::sin(a);
    const auto at = view.project({px, _safe_ground_y(px, pz) + RING_LIFT, pz});
    // Leaving out one point would join its neighbours by a false straight edge, so the circle is
    // dropped whole.
    if (!at) return;
    points.push_back(*at);
  }
  canvas.draw_polyline(std::move(points), color, width, true);
}

void Hud::_draw_rings(Canvas& canvas, const OverlayProjector& view) const {
  const auto label = [&](double x, double z, float line, const std::string& text, int size, Color color) {
    const auto centre = view.project({x, _safe_ground_y(x, z) + RING_LIFT, z});
    if (centre) canvas.draw_string(font, *centre + glm::vec2(14.0f, 26.0f + 16.0f * line), text, size, color);
  };
  const std::vector<RangeRing> rings = _range_rings();
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const RangeRing& ring = rings[i];
    _draw_ground_circle(canvas, view, ring.u->x, ring.u->z, ring.r, 36, ring.col, 1.4f);
    // The labels of one unit's rings stack downwards.
    const auto earlier = std::count_if(rings.begin(), rings.begin() + static_cast<std::ptrdiff_t>(i),
                                       [&](const RangeRing& other) { return other.u == ring.u; });
    // The count of earlier rings of the same unit sets the line: an ew unit's first label starts
    // 26 px below the centre and its second 42 px.
    label(ring.u->x, ring.u->z, static_cast<float>(earlier),
          fmt::format("{} {}m", ring.txt, static_cast<long long>(std::lround(ring.r))), 13, ring.col);
  }
  if (!_supply_circles_shown()) return;
  for (const SupplyPoint& circle : game->support->get_supply_points(game->player_team)) {
    _draw_ground_circle(canvas, view, circle.x, circle.z, circle.r, 28, SUPPLY, 1.4f);
    label(circle.x, circle.z, 0.0f,
          fmt::format("弹药补给点 {}m", static_cast<long long>(std::lround(circle.r))), 12, SUPPLY);
  }
}

}  // namespace quarn
