#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/rng.h"
#include "sim/air_arm.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn::testing_battle {

// The packaged older map with its grids, as the game loads them; shared by a test and a benchmark.
struct LegacyField {
  MapData map;
  CoverGrid grid;
  Result loaded;

  LegacyField() {
    loaded = map.load_all("legacy");
    if (loaded) grid.build_for_map(map);
  }
};

// Sets up a battle on the field, tops it up to `units` units with extra roster units near each side's
// forces (drawn from their own generator, not the battle's), starts the fight and orders every unit
// to advance: attackers on the first objective, defenders on the attackers' rally point.
inline void start_advancing_battle(Game& game, LegacyField& field, std::uint64_t seed, std::size_t units = 0) {
  game.map_data = &field.map;
  game.cover = &field.grid;
  (void)game.setup_match(seed, "us");
  Rng extra(seed ^ 0x9E3779B97F4A7C15ULL);
  std::vector<std::string> ground[2];
  for (const UnitType& type : field.map.roster) {
    if (type.flies() || !type.wpn || type.category() == "plane") continue;
    ground[type.side_key() == "ru" ? 1 : 0].push_back(type.id);
  }
  const std::size_t opening = game.units.size();
  for (std::size_t i = 0; game.units.size() < units && !ground[0].empty() && !ground[1].empty(); ++i) {
    const Unit& anchor = game.units[i % opening];
    const int team = anchor.team;
    const auto& ids = ground[team == 1 ? 1 : 0];
    const double a = 6.283185307179586 * static_cast<double>(extra.randf());
    const double r = 60.0 + 300.0 * static_cast<double>(extra.randf());
    const GroundPoint at = field.grid.snap_reachable(anchor.x + std::cos(a) * r, anchor.z + std::sin(a) * r);
    game.spawn_unit(ids[extra.randi() % ids.size()], at.x, at.z, team, anchor.facing);
  }
  game.start_fight();
  const GroundPoint objective = game.objectives.empty() ? game.rally
                                                        : GroundPoint{game.objectives[0].x, game.objectives[0].z};
  for (Unit& unit : game.units) {
    const GroundPoint goal = Game::_is_attacker(unit.team) ? objective : game.rally;
    game._set_move_target(unit, goal.x, goal.z, 60.0);
  }
}

// One sortie of each side's first air option that has a loadout, paid for, from the rally point.
inline void launch_sorties(Game& game) {
  game.war_points = 100000;
  game.team_money[1] = 100000;
  for (const int team : {0, 1}) {
    for (const AirOption& option : game.air->get_options(team)) {
      if (option.loadouts.empty()) continue;
      game.air->launch(team, option.type_id, option.loadouts.front().id, game.rally.x, game.rally.z);
      break;
    }
  }
}

}  // namespace quarn::testing_battle
