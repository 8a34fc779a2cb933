#pragma once

namespace quarn {

// What a blast did: units struck (counted for fire-mission blasts only) and units killed.
struct BlastResult {
  int hits = 0;
  int kills = 0;
};

}  // namespace quarn
