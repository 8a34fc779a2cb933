/*
 * Creates units and lays out the opening forces. Placement requests go through _safe_spawn, which
 * looks for ground free of buildings and water, and then spawn_unit, which fills in the unit from
 * its type and optional deck card. The opening layout comes from the map's spawn lists or a
 * built-in table, and the tutorial has its own small set. Spawning draws from the shared rng and
 * hands out increasing nids, so the order of spawns affects everything after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "core/log.h"
#include "sim/combat.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr int SAFE_SPAWN_ATTEMPTS = 48;
constexpr double SPAWN_EDGE_MARGIN = 100.0;

struct Placement {
  int team;
  const char* type_id;
  double x;
  double z;
};

// The opening layout of a map without spawn lists.
constexpr Placement BUILT_IN_LAYOUT[] = {
    {0, "us_tank", 9000, 12350},   {0, "us_inf", 8850, 12250},  {0, "us_ifv", 8780, 12400},
    {0, "us_atgm", 9050, 12150},   {2, "us_tank2", 9250, 12550}, {2, "us_inf", 9350, 12450},
    {2, "us_ifv", 9200, 12650},    {2, "us_atgm", 9450, 12350},  {1, "ru_inf", 10250, 11650},
    {1, "ru_inf", 10580, 11820},   {1, "ru_tank", 10430, 11600}, {1, "ru_atgm", 10600, 11680},
    {1, "ru_aa", 10300, 11900},    {1, "ru_mg", 10550, 11950},   {1, "ru_inf", 8260, 12200},
    {1, "ru_tank2", 8140, 12350},  {1, "ru_apc", 8320, 12360},
};

// Position in these lists matters: entry i is placed on spawn point i of the matching map list.
constexpr const char* BLUE_TYPES[] = {"us_tank", "us_inf", "us_ifv", "us_atgm"};
constexpr const char* YELLOW_TYPES[] = {"us_tank2", "us_inf", "us_ifv", "us_atgm"};
constexpr const char* RED_TYPES[] = {"ru_inf", "ru_inf", "ru_tank", "ru_atgm", "ru_aa",
                                     "ru_mg",  "ru_inf", "ru_tank2", "ru_apc"};
constexpr const char* TUTORIAL_BLUE_TYPES[] = {"us_tank", "us_inf", "us_ifv"};

constexpr double TUTORIAL_ENEMY_HP = 110.0;
constexpr double CARD_ROUNDS_MIN = 1.0;
constexpr double CARD_ROUNDS_MAX = 60.0;

}  // namespace

// Without a map no type is known, so spawn_unit then logs a warning and places nothing.
const UnitType* Game::_type_of(std::string_view type_id) const {
  return map_data ? map_data->unit_type(type_id) : nullptr;
}

// The first attempt tests the requested point itself without a draw. Each later one costs two
// draws and tries 30 to 250 away from that point, not from the previous attempt, so the search
// does not drift.
GroundPoint Game::_safe_spawn(double x, double z) {
  for (int attempt = 0; attempt < SAFE_SPAWN_ATTEMPTS; ++attempt) {
    GroundPoint tried{x, z};
    if (attempt > 0) {
      const double angle = TWO_PI * rng.randf();
      const double distance = 30.0 + 220.0 * rng.randf();
      tried = {x + std::sin(angle) * distance, z + std::cos(angle) * distance};
    }
    // Clamping comes before the snap and the two tests, so these judge the point that would be
    // returned.
    tried = {_clamp_inside(tried.x, SPAWN_EDGE_MARGIN), _clamp_inside(tried.z, SPAWN_EDGE_MARGIN)};
    if (cover) tried = cover->snap_reachable(tried.x, tried.z, 8);
    const bool in_building = cover && cover->find(tried.x, tried.z, 0.0) != nullptr;
    const bool in_water = map_data && map_data->is_water(tried.x, tried.z);
    if (!in_building && !in_water) return tried;
  }
  // When all 48 attempts fail, the requested point is returned as given, without the clamp or
  // snap.
  return {x, z};
}

Unit* Game::_spawn_safe(std::string_view type_id, double x, double z, int team, double facing) {
  const GroundPoint at = _safe_spawn(x, z);
  return spawn_unit(type_id, at.x, at.z, team, facing);
}

// Returns null only for an unknown type, and then before a unit is added or an nid used.
Unit* Game::spawn_unit(std::string_view type_id, double x, double z, int team, double facing,
                       const DeckCard* card) {
  const UnitType* type = _type_of(type_id);
  if (!type) {
    log_warn("unknown unit type: {}", type_id);
    return nullptr;
  }
  Unit& unit = units.emplace_back();
  unit.type = type;
  unit.type_id = std::string(type_id);
  // Online orders name units by nid, so clients must spawn in the same order for a number to mean
  // the same unit.
  unit.nid = _next_nid++;
  unit.team = team;
  // Ground units are moved by the cover grid's resolve step; flying ones keep the exact point. The
  // height below is taken from the resulting position, so it has to come afterwards.
  if (!type->flies() && cover) {
    const GroundPoint out = cover->resolve(x, z);
    x = out.x;
    z = out.z;
  }
  unit.x = x;
  unit.z = z;
  unit.facing = facing;
  unit.max_hp = type->full_hp();
  unit.hp = unit.max_hp;
  // This draw happens for every unit, armed or not; making it conditional would shift all later
  // random results.
  unit.cd = 2.0 * rng.randf();
  unit.y = _ground_y(x, z) + type->fly_height();
  unit.spotted = false;
  unit.spot_t = -100.0;

  if (type->wpn) {
    unit.wpn = *type->wpn;
    // Ammunition is settled in three steps: the type's own code, a default if that is empty, then
    // the card's choice if it names one.
    if (unit.wpn->ammo_code().empty()) unit.wpn->ammo = Combat::ammo_of(&*unit.wpn);
    unit.rounds_max = default_rounds(unit.wpn->weapon_kind());
    if (card) {
      if (!card->ammo.empty()) unit.wpn->ammo = card->ammo;
      // A card's rounds replace the default for the weapon kind and are held between 1 and 60, so
      // 0 becomes 1 and 90 becomes 60.
      unit.rounds_max = std::clamp(static_cast<double>(card->rounds), CARD_ROUNDS_MIN, CARD_ROUNDS_MAX);
    }
    unit.rounds = unit.rounds_max;
  }
  if (type->wpn2) {
    unit.wpn2 = *type->wpn2;
    if (unit.wpn2->ammo_code().empty()) unit.wpn2->ammo = Combat::ammo_of(&*unit.wpn2);
    // The second weapon takes nothing from the card: 4 rounds for kind "atgm" and 60 for the rest.
    unit.rounds2_max = unit.wpn2->weapon_kind() == "atgm" ? 4.0 : 60.0;
    unit.rounds2 = unit.rounds2_max;
  }

  unit.mesh = _new_model(*type);
  // A unit can exist without a model; the simulation fields above do not depend on it. Models of
  // other teams start hidden.
  if (unit.mesh) {
    unit.mesh->place(unit.x, unit.y, unit.z, unit.facing);
    unit.mesh->set_visible(is_mine_team(team));
    if (world_node) world_node->attach_model(*unit.mesh);
  }
  // Works because setup_match fills ai_states before it spawns anything.
  if (ai_states.count(team)) unit.aim_mul = ai_conf->aim;
  return &unit;
}

void Game::_spawn_initial() {
  const MapMeta* meta = map_data ? &map_data->meta : nullptr;
  // All three lists must have points. If one is empty, the whole built-in layout is used rather
  // than a mix of both.
  if (meta && !meta->blue_spawns.empty() && !meta->yellow_spawns.empty() && !meta->red_spawns.empty()) {
    // Attackers face from the rally towards objective 0, and defenders are turned half a circle to
    // face them.
    const double attack_facing =
        objectives.empty() ? 0.0 : std::atan2(objectives[0].x - rally.x, objectives[0].z - rally.z);
    const double defend_facing = attack_facing + std::numbers::pi;
    const auto place = [&](int team, std::span<const char* const> types, const std::vector<GroundPoint>& points,
                           double facing) {
      // The shorter list sets the count: five red points place the first five of nine types, and
      // six blue points still place four units.
      for (std::size_t i = 0; i < std::min(types.size(), points.size()); ++i) {
        _spawn_safe(types[i], points[i].x, points[i].z, team, facing);
      }
    };
    place(0, BLUE_TYPES, meta->blue_spawns, attack_facing);
    place(2, YELLOW_TYPES, meta->yellow_spawns, attack_facing);
    place(1, RED_TYPES, meta->red_spawns, defend_facing);
    return;
  }
  for (const Placement& placement : BUILT_IN_LAYOUT) {
    const double facing = _is_attacker(placement.team) ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
    _spawn_safe(placement.type_id, placement.x, placement.z, placement.team, facing);
  }
}

void Game::_spawn_tutorial() {
  const MapMeta* meta = map_data ? &map_data->meta : nullptr;
  Unit* enemy = nullptr;
  if (meta && meta->tutorial) {
    const MapTutorial& block = *meta->tutorial;
    for (std::size_t i = 0; i < std::min(std::size(TUTORIAL_BLUE_TYPES), block.blue.size()); ++i) {
      _spawn_safe(TUTORIAL_BLUE_TYPES[i], block.blue[i].x, block.blue[i].z, 0, 0.0);
    }
    // The enemy stands at the map's own point if given, else at objective 0, else in the middle of
    // the map.
    GroundPoint at{map_size / 2.0, map_size / 2.0};
    if (block.enemy) {
      at = *block.enemy;
    } else if (!objectives.empty()) {
      at = {objectives[0].x, objectives[0].z};
    }
    enemy = _spawn_safe("ru_inf", at.x, at.z, 1, std::numbers::pi);
  } else {
    _spawn_safe("us_tank", 9700, 11400, 0, std::numbers::pi / 2.0);
    _spawn_safe("us_inf", 9780, 11500, 0, std::numbers::pi / 2.0);
    _spawn_safe("us_ifv", 9660, 11390, 0, std::numbers::pi / 2.0);
    enemy = _spawn_safe("ru_inf", 10430, 11758, 1, -std::numbers::pi / 2.0);
  }
  if (enemy) {
    // Both values are lowered together, so the tutorial enemy is weaker yet still counts as being
    // at full health.
    enemy->hp = TUTORIAL_ENEMY_HP;
    enemy->max_hp = TUTORIAL_ENEMY_HP;
  }
}

}  // namespace quarn
