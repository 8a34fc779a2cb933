#pragma once

namespace quarn {

class CheckSession;

// Four whole battles of the computer against the computer, one result line each.
void run_soaktest(CheckSession& session);

}  // namespace quarn
