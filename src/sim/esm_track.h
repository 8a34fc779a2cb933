#pragma once

namespace quarn {

struct Unit;

// A listener hearing one emitting unit without a break.
struct EsmTrack {
  Unit* listener = nullptr;
  Unit* signal = nullptr;
  double elapsed = 0;
  double refine_t = 0;
};

}  // namespace quarn
