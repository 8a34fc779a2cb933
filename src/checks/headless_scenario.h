#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "sim/footprint.h"

namespace quarn {

class CheckSession;
class Game;
struct Unit;

// The scripted scenarios of the arms check runs on the session's one battle without a world: set-up,
// spawning at open dry ground, fixed 0.1 s ticks, and the run's PASS/FAIL lines.
class HeadlessScenario {
 public:
  static constexpr double TICK = 0.1;

  explicit HeadlessScenario(CheckSession& session);
  virtual ~HeadlessScenario() = default;

  // The start line, the counts from 0, every scenario, the closing line.
  void run();

 protected:
  virtual void scenarios() = 0;
  // Called after every tick the scenario makes.
  virtual void after_tick() {}

  // Set-up with the seed for side "us", phase "fight" without the fight's opening orders, no computer
  // teams (when asked), the budget in war points, every unit of the set-up dead, and the two sentinel
  // squads in opposite corners that keep the battle from ending.
  void begin(std::uint64_t seed, double budget, bool silent_sentinels, bool without_computer_teams = true);
  // The part of `begin` before the budget: set-up, phase "fight", no computer teams (when asked) and
  // every unit of the set-up dead.
  void reset(std::uint64_t seed, bool without_computer_teams);
  Unit* spawn(std::string_view type_id, GroundPoint at, int team);
  // A radar, gun or jammer that has stood its set-up time already.
  Unit* spawn_deployed(std::string_view type_id, GroundPoint at, int team);
  // Open dry ground near a point.
  GroundPoint spot(double x, double z) const;
  GroundPoint spot(GroundPoint at) const { return spot(at.x, at.z); }
  // The centre of the first objective (the map centre without one).
  GroundPoint objective0() const;
  double map_size() const;
  // Of the four points `inset` metres in from the map's corners, the farthest from a point (the first
  // of equals, from the low corner on).
  GroundPoint farthest_corner(GroundPoint from, double inset) const;

  void ticks(int n);
  // Up to `cap` ticks: `keep_going` is tested before each tick and ends the loop when false; `done`,
  // when given, is tested after each tick and ends it when true. The number of ticks made.
  int ticks_while(const std::function<bool()>& keep_going, int cap, const std::function<bool()>& done = {});

  void check(std::string_view name, bool ok, std::string_view extra = {});

  static double distance(GroundPoint a, GroundPoint b);
  static GroundPoint at(const Unit& unit);
  // No rounds in either weapon: the unit never fires.
  static void silence(Unit& unit);
  // Whether a side's computer build order buys a type.
  static bool in_build_order(std::string_view side, std::string_view type_id);

  CheckSession& session_;
  Game& game_;
};

}  // namespace quarn
