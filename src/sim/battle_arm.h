#pragma once

#include <memory>

namespace quarn {

class Game;

// One of the supporting-arms objects the battle creates on its first set-up and sets up again at
// every later one.
class BattleArm {
 public:
  virtual ~BattleArm() = default;
  virtual void setup(Game& game) = 0;
  virtual void tick(double dt) = 0;
};

// Makes the supporting-arms objects; they live outside the simulation's folder.
class BattleArmsFactory {
 public:
  virtual ~BattleArmsFactory() = default;
  virtual std::unique_ptr<BattleArm> make_fire_support() = 0;
  virtual std::unique_ptr<BattleArm> make_ew() = 0;
  virtual std::unique_ptr<BattleArm> make_air() = 0;
  virtual std::unique_ptr<BattleArm> make_building_damage() = 0;
};

}  // namespace quarn
