#pragma once

namespace quarn {

class Root;

// SIMTEST: a scripted 300 s battle on the root's scene (map, grids, world and battle state assembled),
// printing one status line a minute; the run checks nothing itself. The exit status is 1 when the
// battle cannot be set up.
int run_simtest(Root& root);

}  // namespace quarn
