/*
 * Builds a world and a shell root side by side for one map and time of day, then renders the world
 * through a camera of its own. The constructor does all the building; either place method then
 * sets that camera, and render draws from wherever it last stood. The root supplies the menu view,
 * the clip planes and the post pass.
 */
#include "city_shot.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera3d.h"
#include "platform/render/renderer.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "world/world.h"

namespace quarn::pictures {

namespace {

constexpr double LOOK_HEIGHT = 30.0;
constexpr double MIN_EYE_HEIGHT = 40.0;

}  // namespace

CityShot::CityShot(const MapData& map, std::string_view time) {
  // Chosen before the battle, as a player does: what the world builds once takes that time's look too.
  (void)write_settings({{"art_fx", "full"}, {"map_time_" + map.map_id, std::string(time)}});
  // The world keeps a pointer to the caller's map, which must outlive this object; the root gets
  // its own copy below.
  world_ = std::make_unique<World>();
  world_->map_data = &map;
  world_->defer_build = true;
  world_->ready();
  // With the build deferred, the steps are run here in their listed order, so the city is complete
  // before the time preset is applied.
  for (const std::string_view step : ShellWorld::STEPS) world_->build_step(step);
  world_->apply_time_preset(time);
  root_ = std::make_unique<Root>(parts_, screen_, StartOptions{});
  root_->map_data = std::make_unique<MapData>(map);
  auto eye = std::make_unique<Camera3D>("Camera");
  eye->fov = 45.0f;
  eye->near = 1.0f;
  eye->far = 40000.0f;
  root_->camera = root_->add_child(std::move(eye));
  root_->_install_post_fx(world_->style_keys());
  camera_ = world_->add_child(std::make_unique<Camera3D>("PictureCamera"));
}

CityShot::~CityShot() = default;

void CityShot::place_menu_view() {
  root_->_set_menu_camera();
  // The menu camera's turn takes effect at the shell's next camera update.
  root_->_update_camera();
  take_root_camera(root_->camera->fov);
}

void CityShot::place(const OrbitView& view) {
  // The shell's orbit, without its lowest angle: skylines are seen from just above the streets.
  const MapData& map = *root_->map_data;
  const double ground = map.gy(view.tx, view.tz);
  const double reach = view.dist * std::cos(view.pitch);
  // With the default orbit, dist 2000 and pitch 0.36 put the eye about 1872 out and 705 above the
  // target's ground.
  glm::dvec3 eye{view.tx + std::sin(view.yaw) * reach, ground + view.dist * std::sin(view.pitch),
                 view.tz + std::cos(view.yaw) * reach};
  // Ground under the eye can be higher than at the target, so the clearance is measured where the
  // eye stands.
  eye.y = std::max(eye.y, map.gy(eye.x, eye.z) + MIN_EYE_HEIGHT);
  camera_->look_at_from(glm::vec3(eye), glm::vec3(view.tx, ground + LOOK_HEIGHT, view.tz));
  camera_->fov = view.fov;
  camera_->near = root_->camera->near;
  camera_->far = root_->camera->far;
}

void CityShot::take_root_camera(float fov) {
  camera_->set_transform(root_->camera->global_transform());
  camera_->fov = fov;
  camera_->near = root_->camera->near;
  camera_->far = root_->camera->far;
}

RgbaImage CityShot::render(Renderer& renderer, int width, int height) {
  renderer.post_material = screen_.post_material;
  renderer.post_visible = screen_.post_visible;
  renderer.render_scale = 1.0f;
  // A fixed time keeps the picture independent of when it is rendered.
  renderer.time = 0.0f;
  return renderer.render_to_image(*world_, *camera_, width, height);
}

}  // namespace quarn::pictures
