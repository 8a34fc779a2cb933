/*
 * Feeds the battle object into a digest and returns its 64-bit value.
 */
#include "sim/game.h"
#include "sim/game_digest_lists.h"
#include "sim/state_digest.h"

namespace quarn {

std::uint64_t Game::state_hash() const {
  StateDigest digest;
  digest.add_fields(*this);
  return digest.value();
}

}  // namespace quarn
