// Whole battles run by the computer opponent on the packaged maps: every team but the player's is
// computer-run with its supporting arms; a defending player stays idle, an attacking one is driven here
// like a plain player who sends every idle unit to the first objective the attackers do not hold. Each
// battle runs to its end or to the 30-minute clock in 0.1 s ticks; the counters give the winner, the
// battle time, the units left on each side and the sorties and fire missions flown.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "arms/arms_factory.h"
#include "bench_user_dir.h"
#include "sim/battle_settings.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

struct Battle {
  const char* map_id;
  const char* side;  // the idle player's side: "us" attacks, "ru" defends
  const char* difficulty;
};

// Each difficulty with the player on either side, over the three maps.
const Battle BATTLES[] = {
    {"manhattan", "us", "easy"},  {"sanfrancisco", "ru", "easy"}, {"tokyo", "us", "normal"},
    {"manhattan", "ru", "normal"}, {"sanfrancisco", "us", "hard"}, {"tokyo", "ru", "hard"},
};

struct Field {
  MapData map;
  CoverGrid grid;
  Result loaded;

  explicit Field(std::string_view id) {
    loaded = map.load_all(id);
    if (loaded) grid.build_for_map(map);
  }
};

constexpr double PLAYER_ORDER_S = 5.0;

// Orders the attacking player's idle units, guns included, onto the first objective not yet held.
void drive_player(Game& game) {
  if (!Game::_is_attacker(game.local_team)) return;
  const Objective* goal = nullptr;
  for (const Objective& objective : game.objectives) {
    if (objective.owner != 0) {
      goal = &objective;
      break;
    }
  }
  if (!goal) return;
  for (Unit& unit : game.units) {
    if (unit.dead || unit.team != game.local_team || unit.riding || unit.garrison || unit.move_target) continue;
    if (std::hypot(unit.x - goal->x, unit.z - goal->z) < goal->r * 0.5) continue;
    game._set_move_target(unit, goal->x, goal->z, goal->r * 0.4);
  }
}

int living(const Game& game, bool attackers) {
  int n = 0;
  for (const Unit& unit : game.units) n += !unit.dead && Game::_is_attacker(unit.team) == attackers ? 1 : 0;
  return n;
}

void BM_AiBattle(benchmark::State& state) {
  if (!bench_user_dir_ready(state)) return;
  const Battle& battle = BATTLES[state.range(0)];
  auto field = std::make_unique<Field>(battle.map_id);
  if (!field->loaded) {
    state.SkipWithError(field->loaded.error.c_str());
    return;
  }
  BattleSettings::_save_string_setting("ai_diff", battle.difficulty);
  for (auto _ : state) {
    ArmsFactory arms;
    Game game;
    game.map_data = &field->map;
    game.cover = &field->grid;
    game.arms_factory = &arms;
    const auto start = std::chrono::steady_clock::now();
    const Result setup = game.setup_match(20261231, battle.side);
    if (!setup) {
      state.SkipWithError(setup.error.c_str());
      return;
    }
    game.start_fight();
    double order_t = 0.0;
    while (!game.ended && game.elapsed < Game::MATCH_TIME + 1.0) {
      game.tick(0.1);
      order_t += 0.1;
      if (order_t >= PLAYER_ORDER_S) {
        order_t = 0.0;
        drive_player(game);
      }
    }
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool attackers_won = game.result_win == Game::_is_attacker(game.local_team);
    state.counters["ended"] = game.ended ? 1 : 0;
    state.counters["attackers_won"] = game.ended && attackers_won ? 1 : 0;
    state.counters["battle_s"] = game.elapsed;
    state.counters["attackers_left"] = living(game, true);
    state.counters["defenders_left"] = living(game, false);
    state.counters["wall_s"] = wall_s;
    state.counters["shots"] = static_cast<double>(game.stat_shots);
    state.counters["units_bought"] = static_cast<double>(game.units.size());
    int sorties = 0;
    int missions = 0;
    for (int team : {0, 1, 2}) {
      if (game.air) sorties += game.air->get_stats(team).sorties;
      if (game.support) missions += game.support->get_team_stats(team).missions;
    }
    state.counters["sorties"] = sorties;
    state.counters["fire_missions"] = missions;
    state.SetLabel(std::string(battle.map_id) + " " + battle.side + " " + battle.difficulty + " · " +
                   game.result_text);
  }
}
BENCHMARK(BM_AiBattle)->DenseRange(0, std::size(BATTLES) - 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
