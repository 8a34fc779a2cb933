// The minimap in the lower right corner: the whole map with objectives, smoke, illumination, jamming,
// contacts, warnings, the units and aircraft the player sees and the camera's target, redrawn at the
// poll; a press or a drag of the primary pointer moves the camera there.

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_team_colors.h"
#include "platform/tree.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/custom_draw.h"
#include "shell/ui_motion.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

const Color BACKGROUND = Color::hex("#0b0d0c");
constexpr float IMAGE_OPACITY = 0.88f;
constexpr Color SMOKE{0.75f, 0.76f, 0.78f, 0.35f};
constexpr Color ILLUM{1.0f, 0.95f, 0.78f, 0.65f};
constexpr Color CB_CONTACT{1.0f, 0.62f, 0.25f, 0.95f};
constexpr Color INTEL_CONTACT{0.35f, 0.85f, 1.0f, 0.95f};
constexpr int RING_POINTS = 33;
constexpr double JAMMER_REVEALED = 0.05;

void ring(Canvas& canvas, glm::vec2 centre, float radius, Color color, float width) {
  canvas.draw_arc(centre, radius, 0.0f, 2.0f * std::numbers::pi_v<float>, RING_POINTS, color, width, true);
}

}  // namespace

// Loads only when the path changes. The path is remembered before loading, so a file that fails is
// not tried again until another path comes; a map without a picture drops the old texture.
void Hud::_load_minimap_texture() {
  const std::filesystem::path path = map_data ? map_data->minimap_path : std::filesystem::path();
  if (path == minimap_tex_path_) return;
  minimap_tex_path_ = path;
  minimap_tex = path.empty() ? nullptr : CanvasTexture::load_file(path);
}

// Compares addresses with the battle's own units before reading through the pointer, so one that
// is no longer in the list gives null, as does a dead unit.
const Unit* Hud::_live_unit(const Unit* unit) const {
  if (!game || !unit) return nullptr;
  for (const Unit& own : game->units) {
    if (&own == unit) return own.dead ? nullptr : &own;
  }
  return nullptr;
}

// Jammers of the player's side always show; an enemy's shows only while it is spotted or its
// revealed value is above the threshold.
bool Hud::_jammer_shown(const Unit& unit) const {
  if (!Game::_is_enemy_team(game->player_team, unit.team)) return true;
  return unit.spotted || unit.revealed > JAMMER_REVEALED;
}

// This and _minimap_side never go below 1, so the divisions in drawing and focusing cannot meet a
// zero.
double Hud::_minimap_map_size() const {
  return std::max(1.0, map_data ? map_data->size_m : MINIMAP_NO_MAP_SIZE);
}

// Only the width is read; drawing and focusing treat the minimap as a square.
double Hud::_minimap_side() const {
  return std::max(1.0, minimap ? static_cast<double>(minimap->size().x) : 1.0);
}

// Paints back to front, so later marks cover earlier ones: picture, zones, contacts and warnings,
// units, aircraft, camera target, frame.
void Hud::_draw_minimap(Canvas& canvas) {
  if (!game) return;
  const double s = _minimap_side();
  // Pixels per metre: a side of 200 for a 2000 m map gives 0.1, so x = 500 lands at 50.
  const double k = s / _minimap_map_size();
  const auto at = [k](double x, double z) {
    return glm::vec2(static_cast<float>(x * k), static_cast<float>(z * k));
  };
  // Keeps small areas visible: at 0.1 pixels per metre a 12 m smoke cloud would be 1.2 wide in
  // radius and is raised to 2.
  const auto scaled = [k](double metres, float least) {
    return std::max(least, static_cast<float>(metres * k));
  };
  const float side = static_cast<float>(s);
  const int player = game->player_team;
  // Swings between -1.5 and 1.5, so the warning rings below breathe from 5.5 to 8.5 for
  // helicopters and from 6 to 9 for aircraft. Without a tree it stays at 0.
  const double pulse = 1.5 * std::sin(0.012 * 1000.0 * (tree() ? tree()->time() : 0.0));

  canvas.draw_rect({{0.0f, 0.0f}, {side, side}}, BACKGROUND);
  if (minimap_tex)
    canvas.draw_texture_rect(minimap_tex, {{0.0f, 0.0f}, {side, side}}, {1, 1, 1, IMAGE_OPACITY});

  for (const Objective& objective : game->objectives) {
    std::vector<glm::vec2> outline;
    for (const GroundPoint& corner : Game::objective_zone_corners(objective))
      outline.push_back(at(corner.x, corner.z));
    // Repeating the first corner closes the outline; front() needs the zone to have at least one
    // corner.
    outline.push_back(outline.front());
    canvas.draw_polyline(std::move(outline), objective.owner == Game::side_code(player) ? C_ALLY : C_ENEMY,
                         2.0f, true);
  }
  for (const SmokeCloud& cloud : game->smoke_clouds)
    canvas.draw_circle(at(cloud.x, cloud.z), scaled(cloud.r, 2.0f), SMOKE);

  if (game->support) {
    for (const IllumZone& zone : game->support->get_illum_zones())
      ring(canvas, at(zone.x, zone.z), scaled(zone.r, 3.0f), ILLUM, 1.2f);
  }
  if (game->ew) {
    for (const EwEmitter& emitter : game->ew->get_emitters()) {
      const Unit* unit = _live_unit(emitter.unit);
      if (!unit || !_jammer_shown(*unit)) continue;
      // An emitter without a positive radius of its own is drawn with the general one.
      const double radius = emitter.radius > 0.0 ? emitter.radius : EwArm::EW_RADIUS;
      ring(canvas, at(unit->x, unit->z), scaled(radius, 3.0f),
           rgb_color(game->ew->mode_color(emitter.mode), 0.62f), 1.2f);
    }
  }
  if (game->support) {
    for (const CbContact& contact : game->support->get_cb_contacts(player))
      canvas.draw_circle(at(contact.x, contact.z), 3.2f, CB_CONTACT);
  }
  if (game->support && game->ew) {
    for (const IntelContact* contact : game->ew->get_intel_contacts(player))
      canvas.draw_circle(at(contact->x, contact->z), 2.8f, INTEL_CONTACT);
  }
  if (game->support) {
    for (const RadarWarning& warning : game->support->get_warnings(player))
      ring(canvas, at(warning.x, warning.z), 7.0f, C_ENEMY, 1.6f);
  }

  for (const Unit& unit : game->units) {
    if (game->is_visible_to_player(&unit))
      canvas.draw_circle(at(unit.x, unit.z), 2.6f, team_color(unit.team));
  }
  // A second pass, so the warning rings lie over all unit dots. Only living helicopters not
  // hostile to the player get one, while their air_rwr_t is above zero.
  for (const Unit& unit : game->units) {
    if (unit.dead || !unit.type || unit.type->kind_key() != "heli" || unit.air_rwr_t <= 0.0) continue;
    if (!Game::_is_enemy_team(player, unit.team))
      ring(canvas, at(unit.x, unit.z), static_cast<float>(7.0 + pulse), C_ENEMY, 1.6f);
  }
  if (game->air) {
    const std::string selected = game->air->selected_id();
    for (const Aircraft* plane : game->air->get_aircraft(-1)) {
      if (plane->dead || !_air_visible(*plane)) continue;
      const glm::vec2 dot = at(plane->x, plane->z);
      canvas.draw_circle(dot, 3.4f, relation_color(player, plane->team));
      // The test for an empty selection keeps a plane with an empty id from being ringed when
      // nothing is selected.
      if (!selected.empty() && plane->id == selected) ring(canvas, dot, 5.5f, C_GOLD, 1.5f);
      if (!Game::_is_enemy_team(player, plane->team) && plane->rwr_t > 0.0) {
        ring(canvas, dot, static_cast<float>(7.5 + pulse), C_ENEMY, 1.6f);
      }
    }
  }

  if (main_node) {
    // A target outside the map is held at the border, so its ring stays in reach of the eye.
    const glm::vec2 target =
        glm::clamp(at(main_node->cam_tx(), main_node->cam_tz()), glm::vec2(0.0f), glm::vec2(side));
    ring(canvas, target, 5.0f, C_GOLD, 1.5f);
  }
  canvas.draw_rect({{0.0f, 0.0f}, {side, side}}, C_GOLD_DIM, false, 1.5f);
}

// Reduces touch, drag, click and held mouse motion to one point. Releases and events marked as
// emulated yield none and end here. Only a press makes a ripple, so dragging moves the camera
// without a trail of them.
void Hud::_on_minimap_input(const InputEvent& event) {
  if (!main_node || !minimap) return;
  std::optional<glm::vec2> point;
  bool press = false;
  if (const auto* touch = event.as<TouchEvent>(); touch && touch->finger == 0 && touch->pressed) {
    point = touch->position;
    press = true;
  } else if (const auto* drag = event.as<TouchDragEvent>(); drag && drag->finger == 0) {
    point = drag->position;
  } else if (const auto* mouse = event.as<MouseButtonEvent>();
             mouse && !mouse->emulated && mouse->button == MouseButton::Left && mouse->pressed) {
    point = mouse->position;
    press = true;
  } else if (const auto* motion = event.as<MouseMotionEvent>();
             motion && !motion->emulated && motion->left_held) {
    point = motion->position;
  }
  if (!point) return;
  if (press) UIMotion::ripple_at(*point, 40.0f, 0.85f);
  // The ripple takes the event's position as it came, while focusing needs it relative to the
  // minimap's corner.
  _minimap_focus(minimap->to_local(*point));
}

// Reverses the scaling of _draw_minimap: on a side of 200 for a 2000 m map, a point at 50 means
// 500 m before clamping. The vertical coordinate becomes the map's z.
void Hud::_minimap_focus(glm::vec2 at) {
  if (!main_node) return;
  const double s = _minimap_side();
  const double size = _minimap_map_size();
  // On a map too small for both margins the upper bound would fall below the lower one, which
  // std::clamp does not allow; the maximum makes them equal instead.
  const double high = std::max(MINIMAP_FOCUS_EDGE, size - MINIMAP_FOCUS_EDGE);
  const double x = std::clamp(at.x / s * size, MINIMAP_FOCUS_EDGE, high);
  const double z = std::clamp(at.y / s * size, MINIMAP_FOCUS_EDGE, high);
  main_node->set_camera_focus(x, z);
}

}  // namespace quarn
