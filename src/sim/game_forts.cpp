/*
 * Places sandbags, mines and barriers during deployment and applies their effects. Placement takes
 * two steps: a request checks phase, stock and points and arms one fort type, and a later confirm
 * checks them again, charges for the fort and adds it. Slow and cover values are looked up by
 * position, while mines are tested on a timer and vanish when they go off.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "sim/battle_time.h"
#include "sim/fort_def.h"
#include "sim/game.h"

namespace quarn {
namespace {

constexpr double MINE_CHECK_S = 0.25;
constexpr double MINE_MIN_ARMOR = 30.0;
constexpr double MINE_POWER = 90.0;

std::vector<ModelPart> fort_model_parts(std::string_view type) {
  using Shape = ModelPart::Shape;
  std::vector<ModelPart> parts;
  if (type == "sandbag") {
    // Five 7-wide boxes sit edge to edge with centres from -14 to 14, shifted 1.6 to alternate
    // sides to make a staggered wall.
    for (int i = 0; i < 5; ++i) {
      const double z = i % 2 == 1 ? 1.6 : -1.6;
      parts.push_back({Shape::box, 7.0, 2.4, 4.0, 0, 0, {(i - 2) * 7.0, 1.2, z}, {0.54, 0.49, 0.37}, 1.0, 0.0, false});
    }
  } else if (type == "mine") {
    parts.push_back({Shape::cylinder, 0, 1.0, 0, 2.2, 2.4, {0, 0.6, 0}, {0.25, 0.29, 0.22}, 0.8, 0.0, false});
    parts.push_back({Shape::box, 5.0, 0.4, 1.0, 0, 0, {0, 1.2, 0}, {0.84, 0.22, 0.14}, 1.0, 0.0, true});
  } else if (type == "barrier") {
    for (int i = 0; i < 4; ++i) {
      parts.push_back({Shape::box, 1.0, 5.0, 1.0, 0, 0, {(i - 1.5) * 8.0, 2.5, 0}, {0.35, 0.29, 0.23}, 1.0, 0.0, false});
    }
    parts.push_back({Shape::box, 26.0, 0.5, 0.5, 0, 0, {0, 4.0, 0}, {0.55, 0.53, 0.47}, 0.5, 0.6, false});
  }
  return parts;
}

// The checks arming and placing share; toasts the refusal.
bool fort_affordable(Game& game, const FortDef& def) {
  if (game.phase != BattlePhase::deploy) {
    game._toast("只能在部署阶段放置工事");
    return false;
  }
  if (game.fort_left[std::string(def.type)] <= 0) {
    game._toast(std::string(def.name) + " 已用完");
    return false;
  }
  if (game.war_points < def.cost) {
    game._toast("战场点数不足");
    return false;
  }
  return true;
}

}  // namespace

// An enemy barrier slows and a friendly sandbag covers, so one spot can give both. Values are set
// rather than added, so overlapping forts of one type don't stack, and a point exactly on the
// radius counts as inside.
FortEffect Game::fort_at(double x, double z, int team) const {
  FortEffect effect;
  for (const Fort& fort : forts) {
    if (std::hypot(x - fort.x, z - fort.z) > fort.r) continue;
    if (fort.type == "barrier" && fort.team != team) effect.slow = 0.45;
    if (fort.type == "sandbag" && fort.team == team) effect.cover = 0.5;
  }
  return effect;
}

bool Game::request_fort(std::string_view type) {
  if (online) {
    _toast("联机对战不支持临时工事");
    return false;
  }
  if (player_team != 1) return false;
  const FortDef* def = fort_def(type);
  if (ended || !def || !fort_affordable(*this, *def)) return false;
  pending_strike_type.clear();
  pending_fort = std::string(type);
  _toast("点击部署区地面放置 " + std::string(def->name));
  return true;
}

void Game::cancel_pending_fort() { pending_fort.clear(); }

bool Game::confirm_fort(double x, double z) {
  // Taking the pending type out first disarms the order whatever happens next, so after a click
  // outside the zone the fort must be requested again.
  const std::string type = std::exchange(pending_fort, {});
  if (online) return false;
  const FortDef* def = fort_def(type);
  if (!def || !fort_affordable(*this, *def)) return false;
  if (!in_deploy_zone(x, z, player_team)) {
    _toast("只能在部署区内放置");
    return false;
  }
  // Points and stock are charged only after the checks have passed, so a refusal costs nothing.
  war_points -= def->cost;
  --fort_left[type];

  std::shared_ptr<ModelNode> mesh;
  if (world_node) {
    mesh = _make_fort_mesh(type);
    const double turn = type == "mine" ? 0.0 : static_cast<double>(rng.randf()) * 2.0 * std::numbers::pi;
    if (mesh) {
      mesh->place(x, _ground_y(x, z), z, turn);
      world_node->attach_model(*mesh);
    }
  }
  forts.push_back({type, x, z, def->r, player_team, std::move(mesh)});
  _sfx("ui_ok", 0.6);
  _toast("已放置 " + std::string(def->name));
  return true;
}

std::unique_ptr<ModelNode> Game::_make_fort_mesh(std::string_view type) {
  return world_node ? world_node->build_model(fort_model_parts(type)) : nullptr;
}

void Game::_tick_forts(double dt) {
  fort_t += dt;
  if (!time_reached(fort_t, MINE_CHECK_S)) return;
  fort_t = 0.0;
  // Walks backwards so that erasing a mine doesn't skip the fort that moves into its index.
  for (std::size_t i = forts.size(); i-- > 0;) {
    if (forts[i].type != "mine") continue;
    const Fort& mine = forts[i];
    const auto sets_off = [&](const Unit& unit) {
      return !unit.dead && unit.team != mine.team && !unit.type->flies() && unit.type->armor_value() >= MINE_MIN_ARMOR &&
             std::hypot(unit.x - mine.x, unit.z - mine.z) <= mine.r;
    };
    if (std::none_of(units.begin(), units.end(), sets_off)) continue;
    // The mine is moved out and erased before the blast, so the blast runs with it already gone
    // from the list. The reference named mine must not be used after this point.
    Fort blown = std::move(forts[i]);
    forts.erase(forts.begin() + static_cast<std::ptrdiff_t>(i));
    _boom({blown.x, _ground_y(blown.x, blown.z) + 6.0, blown.z}, 1.25, "ground");
    apply_blast(blown.x, blown.z, MINE_POWER, blown.team, "ATGM", nullptr);
    _free_mesh(blown.mesh);
  }
}

}  // namespace quarn
