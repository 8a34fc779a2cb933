/*
 * Shapes numbers for the generator: a knot table read by linear interpolation, and an eased step.
 */
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace quarn {

// A piecewise-linear function given by (position, value) knots in rising order; flat beyond the ends.
class Profile {
 public:
  Profile(std::initializer_list<std::pair<double, double>> knots) : knots_(knots) {}

  double operator()(double t) const {
    // Needs at least one knot. These two returns also guarantee a knot on either side of t below.
    if (t <= knots_.front().first) return knots_.front().second;
    if (t >= knots_.back().first) return knots_.back().second;
    const auto hi = std::upper_bound(knots_.begin(), knots_.end(), t,
                                     [](double v, const auto& k) { return v < k.first; });
    const auto lo = hi - 1;
    // Knots (0, 10) and (100, 30) at t = 25 give f = 0.25 and the value 15.
    const double f = (t - lo->first) / (hi->first - lo->first);
    return lo->second + (hi->second - lo->second) * f;
  }

 private:
  std::vector<std::pair<double, double>> knots_;
};

// e0 and e1 must differ; with e0 above e1 the ramp falls instead of rising.
inline double smoothstep(double e0, double e1, double v) {
  const double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace quarn
