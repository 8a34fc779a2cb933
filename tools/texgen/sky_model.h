#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "world/world_style_tables.h"

namespace quarn {

// The sky as the game's procedural sky shader draws it (shaders/sky.glsl), for still panoramas: the
// same gradient, haze, sun or moon, clouds, stars and city glow, at one moment.
struct SkyLook {
  glm::vec3 zenith{0.0f};
  glm::vec3 horizon{0.0f};
  glm::vec3 ground{0.0f};
  glm::vec3 sun_tint{1.0f};
  glm::vec3 cloud_lit{1.0f};
  glm::vec3 cloud_dark{0.5f};
  float cloud_cover = 0.5f;
  float cloud_scale = 1.0f;
  float haze = 0.1f;
  float sun_disk = 1.0f;
  float night = 0.0f;
  glm::vec3 city_glow{0.0f};
  float city_glow_strength = 0.0f;
  float stars = 0.0f;
  float cloud_contrast = 1.0f;
  glm::vec3 sun_dir{0.0f, 1.0f, 0.0f};  // toward the sun

  // The look of a style row (a time preset with its city's replacements laid over it).
  static SkyLook of(const StyleRow& row);
};

// Linear radiance toward a unit direction, for a look whose colours are already linear.
glm::vec3 sky_radiance(const SkyLook& look, const glm::vec3& direction);

// An equirectangular panorama of a look with sRGB-encoded colours (as the style gives them), RGB floats
// in linear light, rows from the zenith down: the column at the middle looks along -z and x grows to its
// right, as the renderer samples panoramas.
std::vector<float> sky_panorama(const SkyLook& look, int width, int height);

}  // namespace quarn
