#pragma once

namespace quarn {

// A zone lit by illumination rounds; every unit inside stays revealed.
struct IllumZone {
  double x = 0;
  double z = 0;
  double r = 400;
  double ttl = 0;
  double max = 0;
};

}  // namespace quarn
