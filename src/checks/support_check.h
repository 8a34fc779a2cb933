#pragma once

namespace quarn {

class CheckSession;

// SUPPORTTEST: off-map and on-map fire missions, missile stock, danger close, the computer's fire
// missions, counter-battery radar, illumination, interception, resupply and the player's targeting flow,
// on one headless battle.
void run_supporttest(CheckSession& session);

}  // namespace quarn
