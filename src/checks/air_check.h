#pragma once

namespace quarn {

class CheckSession;

// AIRTEST: the sortie cycle, ground air defence and countermeasures, patrols, stealth and jamming
// against air-defence radar, radar hunting, helicopter weapons and rearming, and the computer's air
// decisions, on one headless battle.
void run_airtest(CheckSession& session);

}  // namespace quarn
