#include "world/roof_hash.h"

#include <cmath>

namespace quarn {

double _roof_hash(double x, double z, double k) {
  const double s = std::sin(0.031 * x + 0.057 * z + 1.73 * k) * 43758.5453;
  // s - floor(s) can round up to 1.0 when s is a tiny negative number.
  const double fraction = s - std::floor(s);
  return fraction < 1.0 ? fraction : 0.0;
}

}  // namespace quarn
