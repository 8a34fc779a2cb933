#include "checks/headless_scenario.h"

#include <cmath>

#include "checks/check_session.h"

namespace quarn {

HeadlessScenario::HeadlessScenario(CheckSession& session) : session_(session), game_(session.game) {}

void HeadlessScenario::run() {
  session_.printer.start();
  session_.printer.reset_counts();
  scenarios();
  session_.printer.done();
}

void HeadlessScenario::begin(std::uint64_t seed, double budget, bool silent_sentinels,
                             bool without_computer_teams) {
  game_.setup_match(seed, "us");
  game_.phase = BattlePhase::fight;
  if (without_computer_teams) game_.ai_states.clear();
  game_.war_points = budget;
  for (Unit& unit : game_.units) unit.dead = true;
  const double s = game_.map_size;
  for (Unit* sentinel :
       {game_.spawn_unit("us_inf", s - 120, s - 120, 0), game_.spawn_unit("ru_inf", 120, 120, 1)}) {
    if (sentinel && silent_sentinels) {
      sentinel->rounds = 0;
      sentinel->rounds2 = 0;
    }
  }
}

Unit* HeadlessScenario::spawn(std::string_view type_id, GroundPoint point, int team) {
  return game_.spawn_unit(type_id, point.x, point.z, team, 0.0);
}

Unit* HeadlessScenario::spawn_deployed(std::string_view type_id, GroundPoint point, int team) {
  Unit* unit = spawn(type_id, point, team);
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

void HeadlessScenario::ticks(int n) {
  for (int i = 0; i < n; ++i) {
    game_.tick(TICK);
    after_tick();
  }
}

int HeadlessScenario::ticks_while(const std::function<bool()>& keep_going, int cap,
                                  const std::function<bool()>& done) {
  int made = 0;
  while (made < cap && (!keep_going || keep_going())) {
    game_.tick(TICK);
    after_tick();
    ++made;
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

}  // namespace quarn
