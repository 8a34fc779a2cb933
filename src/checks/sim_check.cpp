/*
 * Plays one battle from a fixed seed and prints its course as SIMTEST lines, so what it tells lies
 * in the printed text. The steps build on each other: set-up fills the unit list, two units are
 * deployed, the fight starts, and a single move order goes to the units then selected. After that
 * the loop gives no more orders; it ticks, and the helpers turn the game's state into text for the
 * status lines.
 */
#include "checks/sim_check.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "shell/root.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr std::uint64_t SEED = 20261215;
constexpr double STEP = 0.05;
constexpr int TICKS = 6000;  // 300 s
// 1200 ticks of 0.05 s are 60 s, so a battle that lasts the full 6000 ticks prints five status
// lines.
constexpr int STATUS_EVERY = 1200;

int alive(const Game& game, int team) { return game.alive_count(team); }

std::string kill_list(const Game& game) {
  std::string list;
  for (const Unit& unit : game.units) {
    if (unit.kills <= 0) continue;
    if (!list.empty()) list += ", ";
    list += fmt::format("{}:{}", unit.type ? unit.type->name_or_id() : unit.type_id, unit.kills);
  }
  return "[" + list + "]";
}

// An index past the end gives "-", so a battle with fewer than two objectives can still fill both
// places in the status line.
std::string objective_text(const Game& game, std::size_t index) {
  if (index >= game.objectives.size()) return "-";
  const Objective& objective = game.objectives[index];
  return fmt::format("{}/{:.2f}", objective.owner, objective.hold);
}

}  // namespace

int run_simtest(Root& root) {
  Game& game = *root.game;
  const MapData& map = *root.map_data;
  fmt::print("SIMTEST start buildings={} cover_cells={} roads={} roster={}\n", map.builds.size() / MapData::BUILD_STRIDE,
             root.cover->cells.size(), map.roads.size(), map.roster.size());
  if (const Result set_up = game.setup_match(SEED, "us"); !set_up) {
    fmt::print(stderr, "quarn: {}\n", set_up.error);
    return 1;
  }
  fmt::print("SIMTEST initial units={} p0={} p2={} p1={}\n", game.units.size(), alive(game, 0), alive(game, 2),
             alive(game, 1));
  // A refused deployment does not stop the run; it shows as ok=false in the next line.
  const bool tank = game.deploy_unit("us_tank") != nullptr;
  const bool inf = game.deploy_unit("us_inf") != nullptr;
  fmt::print("SIMTEST deploy ok={} points={} tank_remain={}\n", tank && inf, static_cast<long long>(game.war_points),
             game.remaining_avail("us_tank"));
  game.start_fight();
  // The move order works on the selection, so the flag is set here by hand, also for the units
  // just deployed.
  for (Unit& unit : game.units) unit.selected = unit.team == 0 && !unit.dead && !unit.riding;
  fmt::print("SIMTEST player move orders={}\n", game.order_move_selected(8480, 12320));
  int ticks = 0;
  while (ticks < TICKS && !game.ended) {
    game.tick(STEP);
    ++ticks;
    if (ticks % STATUS_EVERY != 0) continue;
    int targeting = 0;
    int moving = 0;
    for (const Unit& unit : game.units) {
      if (unit.dead) continue;
      if (unit.target) ++targeting;
      // A unit with both a target point and a path counts once.
      if (unit.move_target || unit.path) ++moving;
    }
    fmt::print("SIMTEST t={} pts={} alive p0={} p2={} p1={} obj={} {} shots={} hits={} dmg={} targeting={} moving={} "
               "kills={}\n",
               ticks / 20, static_cast<long long>(game.war_points), alive(game, 0), alive(game, 2), alive(game, 1),
               objective_text(game, 0), objective_text(game, 1), game.stat_shots, game.stat_hits,
               static_cast<long long>(game.stat_dmg), targeting, moving, kill_list(game));
  }
  fmt::print("SIMTEST done t={:.1f} ended={} win={} text={} alive p0={} p2={} p1={}\n", ticks * STEP, game.ended,
             game.result_win, game.result_text, alive(game, 0), alive(game, 2), alive(game, 1));
  return 0;
}

}  // namespace quarn
