/*
 * Drives one scripted battle on the session's game and reports its checks through the session's
 * printer. A scenario sets the stage with begin or reset, spawns its units, advances the battle in
 * fixed ticks and then checks what came of it. All helpers act on the same game_, so a new begin
 * sets up the match again for whatever runs next.
 */
#include "checks/headless_scenario.h"

#include <algorithm>
#include <cmath>

#include "checks/check_session.h"
#include "sim/ai_build_order.h"

namespace quarn {

HeadlessScenario::HeadlessScenario(CheckSession& session) : session_(session), game_(session.game) {}

void HeadlessScenario::run() {
  session_.printer.start();
  session_.printer.reset_counts();
  scenarios();
  session_.printer.done();
}

void HeadlessScenario::reset(std::uint64_t seed, bool without_computer_teams) {
  // Set-up comes first because the lines below override what it leaves behind. The units are
  // marked dead but stay in game_.units, so a scan over that list must skip them.
  game_.setup_match(seed, "us");
  game_.phase = BattlePhase::fight;
  if (without_computer_teams) game_.ai_states.clear();
  for (Unit& unit : game_.units) unit.dead = true;
}

void HeadlessScenario::begin(std::uint64_t seed, double budget, bool silent_sentinels,
                             bool without_computer_teams) {
  reset(seed, without_computer_teams);
  game_.war_points = budget;
  // On a map 2000 m wide, team 0 stands at (1880, 1880) and team 1 at (120, 120).
  const double s = game_.map_size;
  for (Unit* sentinel :
       {game_.spawn_unit("us_inf", s - 120, s - 120, 0), game_.spawn_unit("ru_inf", 120, 120, 1)}) {
    if (sentinel && silent_sentinels) silence(*sentinel);
  }
}

Unit* HeadlessScenario::spawn(std::string_view type_id, GroundPoint point, int team) {
  return game_.spawn_unit(type_id, point.x, point.z, team, 0.0);
}

Unit* HeadlessScenario::spawn_deployed(std::string_view type_id, GroundPoint point, int team) {
  Unit* unit = spawn(type_id, point, team);
  // A failed spawn is passed on as null, so the caller has to test the result.
  if (unit) {
    unit->deployed = true;
    unit->deploy_t = 3.0;
  }
  return unit;
}

GroundPoint HeadlessScenario::spot(double x, double z) const {
  return session_.support_open_spot(x, z);
}

GroundPoint HeadlessScenario::objective0() const {
  if (game_.objectives.empty()) return {game_.map_size * 0.5, game_.map_size * 0.5};
  return {game_.objectives.front().x, game_.objectives.front().z};
}

double HeadlessScenario::map_size() const {
  return game_.map_size;
}

GroundPoint HeadlessScenario::farthest_corner(GroundPoint from, double inset) const {
  const double s = game_.map_size;
  GroundPoint far{inset, inset};
  for (const GroundPoint corner : {GroundPoint{s - inset, inset}, GroundPoint{inset, s - inset},
                                   GroundPoint{s - inset, s - inset}}) {
    // The strict comparison keeps the earlier corner on a tie. With size 1000, inset 100 and a
    // start of (200, 200), the side corners are about 707 away and (900, 900) about 990, so the
    // last one wins; from the centre all four tie and (100, 100) stays.
    if (distance(from, corner) > distance(from, far)) far = corner;
  }
  return far;
}

void HeadlessScenario::ticks(int n) {
  for (int i = 0; i < n; ++i) {
    game_.tick(TICK);
    after_tick();
  }
}

int HeadlessScenario::ticks_while(const std::function<bool()>& keep_going, int cap,
                                  const std::function<bool()>& done) {
  int made = 0;
  // An empty keep_going counts as true, leaving the cap and done as the only limits. If it is
  // false at once, the result is 0 and no time passes.
  while (made < cap && (!keep_going || keep_going())) {
    game_.tick(TICK);
    after_tick();
    ++made;
    // The tick that satisfies done is already counted: met on the third tick, the result is 3.
    // Being met on the last allowed tick also returns cap, so the number alone does not tell
    // success from running out.
    if (done && done()) break;
  }
  return made;
}

void HeadlessScenario::check(std::string_view name, bool ok, std::string_view extra) {
  session_.printer.check(name, ok, extra);
}

double HeadlessScenario::distance(GroundPoint a, GroundPoint b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

GroundPoint HeadlessScenario::at(const Unit& unit) {
  return {unit.x, unit.z};
}

void HeadlessScenario::silence(Unit& unit) {
  unit.rounds = 0;
  unit.rounds2 = 0;
}

bool HeadlessScenario::in_build_order(std::string_view side, std::string_view type_id) {
  const auto& order = ai_build_order(side);
  return std::find(order.begin(), order.end(), type_id) != order.end();
}

}  // namespace quarn
