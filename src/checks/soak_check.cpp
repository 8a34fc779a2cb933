/*
 * Plays each battle of a fixed table to its end and passes it only if the game itself reports that
 * it ended. The difficulty takes a detour: it is saved to the settings file, read by the match
 * set-up, and then compared with what the game holds. A battle whose difficulty did not arrive is
 * recorded as a failure and skipped, since its result would be filed under the wrong name.
 */
#include "checks/soak_check.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "checks/check_session.h"
#include "checks/check_text.h"
#include "sim/battle_settings.h"

namespace quarn {

namespace {

// One row is one battle: the side and seed go straight to the set-up, the difficulty goes through
// the settings file.
struct SoakBattle {
  std::string_view side;
  std::string_view difficulty;
  unsigned seed;
};

constexpr std::array<SoakBattle, 4> kBattles = {{
    {"us", "normal", 9001},
    {"ru", "hard", 9002},
    {"us", "hard", 9003},
    {"ru", "easy", 9004},
}};

constexpr double kStep = 0.1;

std::string objective_text(const Game& game, std::size_t index) {
  if (index >= game.objectives.size()) return "none";
  const Objective& objective = game.objectives[index];
  return fmt::format("{}/{}", objective.owner, snapped(objective.hold, 2));
}

}  // namespace

void run_soaktest(CheckSession& session) {
  Game& game = session.game;
  CheckPrinter& printer = session.printer;
  printer.start();
  for (const SoakBattle& battle : kBattles) {
    // The set-up reads the difficulty from the settings file: a battle it does not reach is not played.
    const bool saved = BattleSettings::_save_string_setting("ai_diff", battle.difficulty);
    game.setup_match(battle.seed, battle.side);
    // The value is checked at both ends, because a save can succeed without the set-up taking it
    // over.
    if (!saved || game.ai_diff != battle.difficulty) {
      printer.result(
          fmt::format("SOAKTEST {}/{} not played: the settings file did not take ai_diff={} (set up at {})",
                      battle.side, battle.difficulty, battle.difficulty, game.ai_diff),
          false);
      continue;
    }
    game.start_fight();
    double t = 0.0;
    // The time limit only stops the loop. A battle that gets there with game.ended still false is
    // reported as failed.
    while (t < Game::MATCH_TIME && !game.ended) {
      game.tick(kStep);
      t += kStep;
    }
    printer.result(fmt::format("SOAKTEST {}/{} ended={} win={} t={} text={} pts={} alive={}/{}/{} shots={} hits={} "
                               "units_total={} obj={} {}",
                               battle.side, battle.difficulty, bool_text(game.ended), bool_text(game.result_win),
                               snapped(t, 1), game.result_text, whole(game.war_points), game.alive_count(0),
                               game.alive_count(2), game.alive_count(1), game.stat_shots, game.stat_hits,
                               game.units.size(), objective_text(game, 0), objective_text(game, 1)),
                   game.ended);
  }
  // The last battle leaves "easy" in the settings file, so "normal" is written for whatever reads
  // it next.
  BattleSettings::_save_string_setting("ai_diff", "normal");
  printer.print(fmt::format("SOAKTEST done runs={} fails={}", kBattles.size(), printer.failed()));
}

}  // namespace quarn
