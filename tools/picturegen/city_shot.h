#pragma once

#include <memory>
#include <string_view>

#include "platform/render/rgba_image.h"
#include "shell/root.h"
#include "shell/shell_parts.h"

namespace quarn {

class Camera3D;
class MapData;
class Renderer;
class World;

namespace pictures {

// An orbit of the shell's camera: the ground point looked at, the distance, the turn about it and the
// angle above the ground, as the battle's camera takes them; with the lens's vertical angle.
struct OrbitView {
  double tx = 0.0;
  double tz = 0.0;
  double dist = 2000.0;
  double yaw = 0.8;
  double pitch = 0.36;
  float fov = 45.0f;
};

// One city at one time of day, built whole as a player who chose that time sees it, under the map's menu
// view as the shell places it or an orbit like the shell's, drawn with the game's post pass. Needs a current
// GL context to render; settings are read from the user folder in force.
class CityShot {
 public:
  CityShot(const MapData& map, std::string_view time);
  ~CityShot();
  CityShot(const CityShot&) = delete;
  CityShot& operator=(const CityShot&) = delete;

  World& world() { return *world_; }
  const Camera3D& camera() const { return *camera_; }

  void place_menu_view();
  void place(const OrbitView& view);
  RgbaImage render(Renderer& renderer, int width, int height);

 private:
  void take_root_camera(float fov);

  ShellParts parts_;
  ScreenSettings screen_;
  std::unique_ptr<Root> root_;
  std::unique_ptr<World> world_;
  Camera3D* camera_ = nullptr;
};

}  // namespace pictures
}  // namespace quarn
