/*
 * Works out which units are seen by an enemy, in passes at least 0.2 apart, and stores the result
 * in each unit's spotted flag. The flag drives the mesh visibility set in the same pass and the
 * answer of is_visible_to_player. One observer in range with a clear line is enough, so the inner
 * search stops at the first.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "sim/cover.h"
#include "sim/game.h"

namespace quarn {
namespace {

constexpr double VISION_INTERVAL = 0.2;
constexpr double SPOT_MEMORY = 1.5;
constexpr double GARRISON_SIGHT = 0.45;

}  // namespace

void Game::_tick_vision(double dt) {
  vis_t += dt;
  if (vis_t < VISION_INTERVAL) return;
  // The overshoot is dropped: with ticks of 0.15 a pass runs every second tick, 0.3 apart.
  vis_t = 0.0;
  // The objective buffs cannot change during a pass: look each team's factor up once.
  const std::array<double, 3> vision_mul{attacker_buff_mul("vision_mul", 0), attacker_buff_mul("vision_mul", 1),
                                         attacker_buff_mul("vision_mul", 2)};
  for (Unit& unit : units) {
    if (unit.dead) continue;
    bool seen = false;
    for (const Unit& observer : units) {
      if (observer.dead || !_is_enemy_team(unit.team, observer.team)) continue;
      const std::size_t team = static_cast<std::size_t>(std::clamp(observer.team, 0, 2));
      double vision = observer.type->sight_range() * vision_mul[team];
      // A garrisoned target is harder to see: a sight range of 1000 shrinks to 450.
      if (unit.garrison) vision *= GARRISON_SIGHT;
      const double dx = observer.x - unit.x;
      const double dz = observer.z - unit.z;
      // Comparing squares avoids a root, and the cheap range test spares most of the work of
      // _los_clear for distant pairs.
      if (dx * dx + dz * dz > vision * vision) continue;
      if (!_los_clear(observer.x, observer.z, unit.x, unit.z)) continue;
      seen = true;
      break;
    }
    if (seen) {
      unit.spot_t = clock;
      unit.spotted = true;
    } else {
      // A unit last seen at clock 10 stays spotted until just before 11.5.
      unit.spotted = clock - unit.spot_t < SPOT_MEMORY;
    }
    if (unit.mesh) {
      const bool shown = !unit.riding && (is_mine_team(unit.team) || unit.spotted || unit.revealed > 0.0);
      unit.mesh->set_visible(shown);
    }
  }
}

bool Game::_los_clear(double x1, double z1, double x2, double z2) const {
  const double mx = (x1 + x2) / 2.0;
  const double mz = (z1 + z2) / 2.0;
  for (const SmokeCloud& cloud : smoke_clouds) {
    // A live cloud blocks the line when it covers the midpoint. Between x 0 and x 100, a cloud of
    // radius 20 centred at 50 blocks it.
    if (cloud.t > 0.0 && std::hypot(cloud.x - mx, cloud.z - mz) < cloud.r) return false;
  }
  return cover ? cover->los_clear(x1, z1, x2, z2) : true;
}

bool Game::is_visible_to_player(const Unit* unit) const {
  if (unit == nullptr || unit->dead || unit->riding) return false;
  if (is_mine_team(unit->team)) return true;
  return unit->spotted || unit->revealed > 0.0;
}

}  // namespace quarn
