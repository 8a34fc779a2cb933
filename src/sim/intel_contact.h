#pragma once

#include <string>

namespace quarn {

// An enemy emitter located by passive listening, owned by the listener's team.
struct IntelContact {
  int team = 0;
  double x = 0;
  double z = 0;
  double ttl = 0;
  double max = 0;
  std::string source;
  std::string signal_kind;  // "ew" or "radar"
  std::string signal_mode;
  std::string src_id;  // the emitting unit's object id
  double sigma = 0;
  double t = 0;
  int refine_count = 0;
};

}  // namespace quarn
