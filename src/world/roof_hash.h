#pragma once

namespace quarn {

// The position hash behind every repeatable placement of the world and the city tools: a value in
// [0, 1) from a ground point and a channel `k`, the same on every run.
double _roof_hash(double x, double z, double k = 0.0);

}  // namespace quarn
