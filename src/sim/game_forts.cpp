#include <cmath>

#include "sim/game.h"

namespace quarn {

FortEffect Game::fort_at(double x, double z, int team) const {
  FortEffect effect;
  for (const Fort& fort : forts) {
    if (std::hypot(x - fort.x, z - fort.z) > fort.r) continue;
    if (fort.type == "barrier" && fort.team != team) effect.slow = 0.45;
    if (fort.type == "sandbag" && fort.team == team) effect.cover = 0.5;
  }
  return effect;
}

}  // namespace quarn
