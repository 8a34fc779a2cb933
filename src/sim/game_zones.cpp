/*
 * Answers where objectives lie, who holds them and what holding them brings. Owner 0 stands for
 * the attackers and 1 for the defenders, and the buff queries, the defenders' centre and the
 * deploy test all rest on these codes. An objective with a zone is a rotated rectangle; one
 * without is an axis-aligned square of half side r.
 */
#include <cmath>

#include "sim/game.h"

namespace quarn {

bool Game::in_objective_zone(const Objective& objective, double x, double z, double scale) {
  if (objective.zone) {
    const ObjectiveZone& zone = *objective.zone;
    const double dx = x - zone.cx;
    const double dz = z - zone.cz;
    // Turns the offset into the zone's own axes, where the test is a plain comparison with the
    // half sizes. With c 0 and s 1, an offset of (0, 5) becomes lx 5, lz 0.
    const double lx = dx * zone.c + dz * zone.s;
    const double lz = -dx * zone.s + dz * zone.c;
    // The scale stretches both half sizes: a half width of 50 at scale 1.12 reaches 56. Points on
    // the edge are inside.
    return std::abs(lx) <= zone.hw * scale && std::abs(lz) <= zone.hd * scale;
  }
  return std::abs(x - objective.x) <= objective.r * scale && std::abs(z - objective.z) <= objective.r * scale;
}

std::array<GroundPoint, 4> Game::objective_zone_corners(const Objective& objective) {
  if (objective.zone) {
    const ObjectiveZone& zone = *objective.zone;
    std::array<GroundPoint, 4> corners{GroundPoint{-zone.hw, -zone.hd}, GroundPoint{zone.hw, -zone.hd},
                                       GroundPoint{zone.hw, zone.hd}, GroundPoint{-zone.hw, zone.hd}};
    // Turns each corner the opposite way to in_objective_zone, from zone axes back to map axes.
    // The corners run round the outline, so neighbours in the array share a side.
    for (GroundPoint& q : corners) {
      q = {zone.cx + q.x * zone.c - q.z * zone.s, zone.cz + q.x * zone.s + q.z * zone.c};
    }
    return corners;
  }
  const double r = objective.r;
  return {GroundPoint{objective.x - r, objective.z - r}, GroundPoint{objective.x + r, objective.z - r},
          GroundPoint{objective.x + r, objective.z + r}, GroundPoint{objective.x - r, objective.z + r}};
}

namespace {

// Folds one buff effect over the objectives the attackers hold.
template <typename Fold>
double fold_held_effect(const std::vector<Objective>& objectives, std::string_view key, double start, Fold fold) {
  // With no held objective carrying the effect, the start value comes back unchanged, so callers
  // pass 1 for products and 0 for sums.
  for (const Objective& objective : objectives) {
    if (objective.owner != 0 || !objective.buff) continue;
    const auto effect = objective.buff->effects.find(std::string(key));
    if (effect != objective.buff->effects.end()) start = fold(start, effect->second);
  }
  return start;
}

}  // namespace

// Held effects multiply: 1.2 and 1.1 give 1.32. A team that is not attacking gets the neutral 1.
double Game::attacker_buff_mul(std::string_view key, int team) const {
  if (!_is_attacker(team)) return 1.0;
  return fold_held_effect(objectives, key, 1.0, [](double a, double b) { return a * b; });
}

double Game::attacker_buff_add(std::string_view key, int team) const {
  if (!_is_attacker(team)) return 0.0;
  return fold_held_effect(objectives, key, 0.0, [](double a, double b) { return a + b; });
}

std::vector<ObjectiveBuff> Game::active_attacker_buffs() const {
  std::vector<ObjectiveBuff> buffs;
  for (const Objective& objective : objectives) {
    if (objective.owner == 0 && objective.buff && !objective.buff->empty()) buffs.push_back(*objective.buff);
  }
  return buffs;
}

int Game::owned_count_team(int team) const {
  int count = 0;
  for (const Objective& objective : objectives) {
    if (objective.owner == side_code(team)) ++count;
  }
  return count;
}

std::optional<GroundPoint> Game::defender_held_centre() const {
  GroundPoint sum;
  int held = 0;
  for (const Objective& objective : objectives) {
    if (objective.owner != 1) continue;
    sum.x += objective.x;
    sum.z += objective.z;
    ++held;
  }
  // Returning here keeps the division below from having a zero divisor.
  if (held == 0) return std::nullopt;
  return GroundPoint{sum.x / held, sum.z / held};
}

bool Game::in_deploy_zone(double x, double z, int team) const {
  // Defenders deploy around objectives they still hold, with a margin of 12 percent on the half
  // sizes.
  if (!_is_attacker(team)) {
    for (const Objective& objective : objectives) {
      if (objective.owner == 1 && in_objective_zone(objective, x, z, 1.12)) return true;
    }
    return false;
  }
  // The rally point stands in when there are no spawn edges, so attackers have at least one point
  // to deploy around.
  const std::vector<GroundPoint> rally_only{rally};
  for (const GroundPoint& edge : spawn_edges.empty() ? rally_only : spawn_edges) {
    if (std::hypot(x - edge.x, z - edge.z) <= 900.0) return true;
  }
  return false;
}

}  // namespace quarn
