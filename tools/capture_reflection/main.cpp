// capture_reflection: one city map at one time of day as the six faces of a cube seen from 115 m above
// the middle of the map, saved as PNG pictures, and optionally packed into the city reflection image the
// building shaders read.
//
//   MAP        map id, one of the city maps (default manhattan)
//   SHOT_TIME  golden, night or terminal (default golden)
//   REFL_OUT   folder of the faces, made when missing (default /tmp/refl_faces)
//   REFL_SIZE  edge of a face in pixels, 8 to 2048 (default 256)
//   REFL_PACK  when set, the path of the reflection image (JPEG) to write from the faces
//
// The game's root assembles the scene in a temporary user folder holding this run's settings and starts
// a battle that never ticks; each face is drawn straight from the root's camera into a square picture,
// without the interface or the post pass, and with the city's glass mirroring the sky alone. Writes <out>/<map>_<time>_<face>.png and a line
// "REFL face <face> size=<w>x<h>" per face. Exit status 1 on bad input or when anything fails.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "cube_panorama.h"
#include "models/unit_mesh.h"
#include "platform/gl_context.h"
#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "world/world.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

constexpr double CAPTURE_HEIGHT = 115.0;
constexpr float FACE_FOV = 90.0f;
constexpr float FACE_NEAR = 0.5f;
constexpr float FACE_FAR = 60000.0f;
constexpr int DEFAULT_FACE_SIZE = 256;
constexpr int MIN_FACE_SIZE = 8;
constexpr int MAX_FACE_SIZE = 2048;
constexpr int PANORAMA_WIDTH = 512;
constexpr int PANORAMA_HEIGHT = 256;
constexpr int PANORAMA_QUALITY = 90;
constexpr TeamNumber DEFENDER_TEAM = 1;

struct Options {
  std::string map = "manhattan";
  std::string time = "golden";
  fs::path out = "/tmp/refl_faces";
  int size = DEFAULT_FACE_SIZE;
  fs::path pack;
};

std::string variable(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(fallback);
}

int fail(const std::string& message) {
  fmt::print(stderr, "capture_reflection: {}\n", message);
  return 1;
}

// The variables, checked: the map and the time become file names and a settings key.
std::optional<Options> read_options(std::string* error) {
  Options options;
  options.map = variable("MAP", options.map);
  options.time = variable("SHOT_TIME", options.time);
  options.out = variable("REFL_OUT", options.out.string());
  options.pack = variable("REFL_PACK", "");
  if (!MapData::is_valid_map_id(options.map) || !Root::map_packaged(options.map)) {
    *error = fmt::format("MAP {:?} is no city map of {}", options.map, data_dir().string());
    return std::nullopt;
  }
  if (std::find(TIME_PRESET_VALUES.begin(), TIME_PRESET_VALUES.end(), options.time) == TIME_PRESET_VALUES.end()) {
    *error = fmt::format("SHOT_TIME {:?} is not golden, night or terminal", options.time);
    return std::nullopt;
  }
  const std::string size = variable("REFL_SIZE", std::to_string(DEFAULT_FACE_SIZE));
  const auto [end, parsed] = std::from_chars(size.data(), size.data() + size.size(), options.size);
  if (parsed != std::errc() || end != size.data() + size.size() || options.size < MIN_FACE_SIZE ||
      options.size > MAX_FACE_SIZE) {
    *error = fmt::format("REFL_SIZE {:?} is not a whole number from {} to {}", size, MIN_FACE_SIZE, MAX_FACE_SIZE);
    return std::nullopt;
  }
  return options;
}

// What the game reads at start: this map at this time, the full art effects, no sound, the normal opponent.
Json capture_settings(const Options& options) {
  Json settings = Json::object();
  settings[std::string(SETTING_MAP_ID.key)] = options.map;
  settings[std::string(SETTING_SOUND.key)] = false;
  settings[std::string(SETTING_SHARE_CTRL.key)] = false;
  settings[std::string(SETTING_AI_DIFF.key)] = "normal";
  settings[map_time_key(options.map)] = options.time;
  settings[std::string(SETTING_ART_FX.key)] = "full";
  return settings;
}

// The world and the unit models; no interface, effects, sound or network.
ShellParts capture_parts() {
  ShellParts parts;
  parts.make_world = [] { return std::make_unique<World>(); };
  parts.make_unit_models = [] { return std::make_unique<UnitMesh>(); };
  return parts;
}

// The capture is what the reflection images are made from: the city in it mirrors only the sky, so
// that no capture depends on images an earlier one wrote.
void mirror_only_the_sky(World& world) {
  const auto off = [](Material& material, int) { material.set_uniform("u_use_city_refl", 0.0f); };
  world.registries().bld_mats.for_each(off);
  world.registries().landmark_mats.for_each(off);
}

// The defenders leave the picture; only their models are hidden, the battle itself is left as it is.
void hide_defenders(const Game& game) {
  for (const Unit& unit : game.units) {
    if (unit.team == DEFENDER_TEAM && unit.mesh) unit.mesh->set_visible(false);
  }
}

int capture(const Options& options) {
  std::error_code made;
  fs::create_directories(options.out, made);
  if (made) return fail(fmt::format("cannot make the folder {}: {}", options.out.string(), made.message()));
  const TemporaryUserDir user_dir;
  if (!user_dir.ok()) return fail("cannot make a temporary user folder");
  if (!write_settings(capture_settings(options))) return fail("cannot write the settings of the run");
  std::string gl_error;
  const auto context = GlContext::create_offscreen(options.size, options.size, &gl_error);
  if (!context) return fail("no offscreen GL context: " + gl_error);

  Root::statics().splash_shown = true;
  const ShellParts parts = capture_parts();
  ScreenSettings screen;
  Tree tree;
  tree.set_scene(std::make_unique<Root>(parts, screen, StartOptions{}));
  auto& root = static_cast<Root&>(*tree.current_scene());
  auto* world = dynamic_cast<World*>(root.world);
  if (tree.quit_requested() || !root.game || !world || !root.camera || !root.map_data) {
    return fail("the scene of " + options.map + " did not assemble");
  }
  // The tree is never stepped from here on: the battle does not tick, no intro or wipe plays.
  root.start_battle("us");
  const Game& game = *root.game;
  hide_defenders(game);
  mirror_only_the_sky(*world);

  Camera3D& camera = *root.camera;
  camera.fov = FACE_FOV;
  camera.near = FACE_NEAR;
  camera.far = FACE_FAR;
  const MapData& map = *root.map_data;
  const double middle = map.size_m / 2.0;
  const glm::vec3 eye(middle, map.gy(middle, middle) + CAPTURE_HEIGHT, middle);
  Renderer renderer;
  renderer.post_visible = false;
  renderer.render_scale = 1.0f;
  renderer.time = 0.0f;
  reflection::CubePictures faces;
  for (std::size_t i = 0; i < reflection::CUBE_FACES.size(); ++i) {
    const reflection::CubeFace& face = reflection::CUBE_FACES[i];
    camera.look_at_from(eye, eye + glm::vec3(face.forward), glm::vec3(face.up));
    faces[i] = renderer.render_to_image(*world, camera, options.size, options.size);
    const fs::path file = options.out / fmt::format("{}_{}_{}.png", options.map, options.time, face.name);
    if (const Result saved = faces[i].save_png(file); !saved) {
      return fail(fmt::format("cannot write {}: {}", file.string(), saved.error));
    }
    fmt::print("REFL face {} size={}x{}\n", face.name, faces[i].width(), faces[i].height());
  }
  if (options.pack.empty()) return 0;
  std::string pack_error;
  const auto panorama = reflection::pack_panorama(faces, PANORAMA_WIDTH, PANORAMA_HEIGHT, &pack_error);
  if (!panorama) return fail("cannot pack the faces: " + pack_error);
  if (options.pack.has_parent_path()) fs::create_directories(options.pack.parent_path(), made);
  if (const Result saved = panorama->save_jpg(options.pack, PANORAMA_QUALITY); !saved) {
    return fail(fmt::format("cannot write {}: {}", options.pack.string(), saved.error));
  }
  fmt::print("REFL packed {} size={}x{}\n", options.pack.string(), panorama->width(), panorama->height());
  return 0;
}

}  // namespace
}  // namespace quarn

int main() {
  if (const auto problem = quarn::data_dir_problem()) return quarn::fail(*problem);
  std::string error;
  const auto options = quarn::read_options(&error);
  if (!options) return quarn::fail(error);
  return quarn::capture(*options);
}
