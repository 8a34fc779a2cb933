#pragma once

#include <span>
#include <string_view>

namespace quarn::pictures {

// One loading artwork: a city at a time of day, seen in orbit about one of its objectives (its first when
// the index is out of range), with fires and searchlights staged around that point.
struct LoadingShot {
  std::string_view city;
  std::string_view time;
  int objective = 0;
  double dist = 2000.0;
  double yaw = 0.8;
  double pitch = 0.3;
  float fov = 45.0f;
  int fires = 0;
  int searchlights = 0;
  double spread = 900.0;  // metres about the point within which fires and lights stand
};

// The ten artworks in their order on the loading screen.
std::span<const LoadingShot> loading_shots();

}  // namespace quarn::pictures
