#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "sim/footprint.h"

namespace quarn {

class BattleOrders;
class Camera3D;
class Game;
class MapData;
struct Aircraft;
struct Unit;

// The camera as a pick sees it: its view and projection for one viewport, taken once per pick.
class PickView {
 public:
  PickView(const Camera3D& camera, glm::vec2 viewport, const MapData* map, double ground_top);

  // The screen pixel of a world point; nothing when the point is behind the camera.
  std::optional<glm::vec2> screen_of(const glm::vec3& world) const;
  glm::vec3 eye() const { return eye_; }
  // The view ray's direction through a screen pixel.
  glm::vec3 ray(glm::vec2 screen) const;
  const MapData* map() const { return map_; }
  double ground_top() const { return ground_top_; }

 private:
  glm::mat4 view_;
  glm::mat4 view_projection_;
  glm::mat4 inverse_view_projection_;
  glm::vec3 eye_;
  glm::vec2 viewport_;
  float near_;
  const MapData* map_;
  double ground_top_;
};

// The highest ground of a map, where a view ray can first meet it.
double ground_top_of(const MapData* map);

// The ground point under a screen pixel, the view ray marched against the map's heights (the plane at
// height 0 without a map), clamped 50 m inside the map; nothing when the ray never comes down to it.
std::optional<GroundPoint> ground_point(const PickView& view, glm::vec2 screen);
// The unit under a screen pixel: the best scored commandable unit within its pick radius, else the
// best scored unit; live, not riding and visible to the player only.
const Unit* unit_at_screen(const PickView& view, const Game& game, glm::vec2 screen);
// The aircraft of a commandable team nearest the pixel, within 42 px.
const Aircraft* air_at_screen(const PickView& view, const Game& game, glm::vec2 screen);
// The live, commandable units not riding whose marker point projects into the box between two corners.
std::vector<const Unit*> units_in_box(const PickView& view, const Game& game, glm::vec2 a, glm::vec2 b);
// The one action a tap gives, by the first rule that matches: an armed fortification, strike, sortie or
// fire mission is aimed; else an aircraft or unit under the tap is picked; else the selection moves.
void handle_tap(const PickView& view, const Game& game, BattleOrders& orders, glm::vec2 screen);

}  // namespace quarn
