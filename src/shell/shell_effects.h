#pragma once

#include "platform/render/node3d.h"
#include "sim/battle_services.h"

namespace quarn {

class Game;
class Root;
class ShellWorld;

// The effects object as the root hosts it: a 3D node under the root that the battle reaches as its
// EffectsService. It shows and updates itself only while the menu is not active.
class ShellEffects : public Node3D, public EffectsService {
 public:
  ShellEffects() : Node3D("Vfx") {}
  virtual void setup(const Game& game, ShellWorld* world, Root& root) = 0;
};

}  // namespace quarn
