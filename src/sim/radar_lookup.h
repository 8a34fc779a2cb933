#pragma once

namespace quarn {

struct Unit;

// The nearest ready counter-battery radar of a team covering a point; no unit when none does.
struct RadarLookup {
  Unit* unit = nullptr;
  double dist = 0;
  double range = 0;
};

}  // namespace quarn
