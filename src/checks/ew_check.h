#pragma once

namespace quarn {

class CheckSession;

// EWTEST: jammer deployment and fall-off, mode changeover, jamming against fire support and
// counter-battery radar, passive detection and the computer's use of jammers, on one headless battle.
void run_ewtest(CheckSession& session);

}  // namespace quarn
