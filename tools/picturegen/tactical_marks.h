#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace quarn {

class Camera3D;
class Canvas;
class MapData;

namespace pictures {

// What a loading artwork's marks are drawn from: the map and the camera the picture was taken with, the
// picture's size, the objective looked at and its time of day.
struct MarkedView {
  const MapData& map;
  const Camera3D& camera;
  glm::vec2 size;
  int objective = 0;
  std::string_view time;
  std::uint64_t seed = 0;
};

// Tactical marks in the screens' gold over the picture, all placed from the map: a ground grid, each
// objective's ring with its letter, name and range, an advance line toward the objective looked at, enemy
// contacts about it, the heading tape, a sector readout and the frame's corner brackets. They keep clear
// of the loading screen's top and bottom bands.
void draw_tactical_marks(Canvas& canvas, const MarkedView& view);

}  // namespace pictures
}  // namespace quarn
