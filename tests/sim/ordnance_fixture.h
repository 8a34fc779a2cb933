#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "battle_fixture.h"

namespace quarn {

// A battle set up for the player's side with no units, where a test puts the units it needs.
class OrdnanceFixture : public BattleFixture {
 protected:
  void start(const char* side) {
    ASSERT_TRUE(game.setup_match(11, side));
    game.units.clear();
  }

  Unit& put(const char* type, double x, double z, int team) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  void run(double seconds, double step = 0.1) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i) game.tick(step);
  }

  // Seeds the battle so that its next draw satisfies the test.
  void seed_first_draw(const std::function<bool(double)>& wanted) {
    for (std::uint64_t seed = 1;; ++seed) {
      Rng probe(seed);
      if (wanted(probe.randf())) {
        game.rng.seed(seed);
        return;
      }
    }
  }
};

}  // namespace quarn
