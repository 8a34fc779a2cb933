/*
 * Moves infantry into and out of buildings. Entering finds a nearby building, clears the unit's
 * orders and sets it at the wall at the chosen floor's height with fixed cover, while leaving puts
 * it back on the ground nearby. When orders are queued for an online match, both only queue a
 * command and leave the unit untouched.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/cover.h"
#include "sim/game.h"
#include "sim/garrison_label.h"

namespace quarn {

namespace {

constexpr double GARRISON_SEARCH_EXTRA = 40.0;
constexpr double GARRISON_COVER = 0.22;
constexpr double EXIT_MIN_DISTANCE = 14.0;
constexpr double EXIT_WALL_GAP = 8.0;

}  // namespace

bool Game::_is_inf_kind(std::string_view kind) {
  return kind == "inf" || kind == "mg" || kind == "atgm" || kind == "sniper" || kind == "recon";
}

const CoverBuilding* Game::nearest_garrison(const Unit* unit) const {
  if (!cover || !unit || !unit->type || unit->type->flies() || !_is_inf_kind(unit->type->kind_key())) return nullptr;
  return cover->find(unit->x, unit->z, GARRISON_SEARCH_EXTRA);
}

// Floor 2 sits 2 below the top but at least 8 up, floor 1 at half height kept within 4 to 26, and
// other values at 4. A building 80 high gives 78, 26 and 4 for floors 2, 1 and 0.
double Game::garrison_y(const CoverBuilding& building, int floor) {
  if (floor == 2) return std::max(8.0, building.h - 2.0);
  if (floor == 1) return std::min(std::max(4.0, building.h / 2.0), 26.0);
  return 4.0;
}

bool Game::enter_garrison(const Unit* given, int floor) {
  Unit* unit = _own(given);
  if (!unit || unit->dead || unit->riding || !unit->type || unit->type->flies()) return false;
  const CoverBuilding* building = nearest_garrison(unit);
  if (_queues_online()) {
    if (!commandable(unit) || !building) return false;
    _queue_local_cmd({{"a", "garrison"}, {"u", unit->nid}, {"floor", floor}});
    return true;
  }
  if (!building) return false;

  // The bearing runs from the building's centre to the unit, so the unit ends up on the side it
  // came from, facing outwards. With w 20 and d 10, a unit straight along +z gets bearing 0 and is
  // set 5 + 1 = 6 from the centre.
  const double bearing = std::atan2(unit->x - building->x, unit->z - building->z);
  unit->garrison = Garrison{building, floor};
  unit->path.reset();
  unit->move_target.reset();
  unit->target = nullptr;
  unit->moving = false;
  unit->deploy_t = 0.0;
  unit->deployed = false;
  unit->x = building->x + std::sin(bearing) * (building->w / 2.0 + 1.0);
  unit->z = building->z + std::cos(bearing) * (building->d / 2.0 + 1.0);
  unit->facing = bearing;
  unit->y = _ground_y(unit->x, unit->z) + garrison_y(*building, floor);
  unit->cover = GARRISON_COVER;
  unit->cover_kind = UnitCoverKind::building;
  if (unit->mesh) unit->mesh->place(unit->x, unit->y, unit->z, unit->facing);
  if (is_mine_team(unit->team)) {
    // The clamp keeps the label index within 0 to 2 whatever floor was passed.
    const auto label = GARRISON_LABEL[static_cast<std::size_t>(std::clamp(floor, 0, 2))];
    _toast(unit->type->name_or_id() + " 进入 " + std::string(label));
  }
  return true;
}

void Game::exit_garrison(const Unit* given) {
  Unit* unit = _own(given);
  // A unit that isn't in a building stays where it is, so a repeated exit can't move it again.
  if (!unit || !unit->garrison) return;
  if (_queues_online()) {
    if (commandable(unit)) _queue_local_cmd({{"a", "exit_garrison"}, {"u", unit->nid}});
    return;
  }
  const CoverBuilding& building = *unit->garrison->b;
  const double angle = rng.randf() * 2.0 * std::numbers::pi;
  const double distance = std::max(EXIT_MIN_DISTANCE, std::min(building.w, building.d) / 2.0 + EXIT_WALL_GAP);
  unit->x = building.x + std::cos(angle) * distance;
  unit->z = building.z + std::sin(angle) * distance;
  unit->y = _ground_y(unit->x, unit->z);
  unit->garrison.reset();
  unit->cover_kind = UnitCoverKind::none;
  if (unit->mesh) unit->mesh->place(unit->x, unit->y, unit->z, unit->facing);
  if (is_mine_team(unit->team)) _toast(unit->type->name_or_id() + " 离开建筑");
}

}  // namespace quarn
