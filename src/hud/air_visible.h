#pragma once

namespace quarn {

class Game;
struct Aircraft;

// Whether the local player sees an aircraft. Own and allied aircraft always; an enemy one when an own
// or allied deployed radar that is switched on, an air-defence unit, or a helicopter, drone or recon
// unit has it in range, or an aircraft of the player's own team is within 3200 m. Radar and air-defence
// ranges shrink by the aircraft's stealth; altitude, sight lines and terrain play no part. Never seen
// without the battle or its air object. The minimap, the overlay and the air panel share this rule.
bool air_visible(const Game* game, const Aircraft& plane);

}  // namespace quarn
