#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace quarn {

// The look of a whole frame: sky, ambient light, fog, bloom, tone mapping and colour adjustment.
// The sky is an HDR panorama when `sky_panorama` is set, else a sky shader material whose code
// defines `vec3 sky(vec3 direction)`, else a plain gradient. It is also rendered into the
// environment cubemap that ambient light and reflections read.
class Environment {
 public:
  std::shared_ptr<Material> sky_material;
  std::shared_ptr<Texture> sky_panorama;
  float sky_energy = 1.0f;

  glm::vec3 ambient_color{0.2f};
  float ambient_energy = 1.0f;
  float ambient_sky_share = 0.0f;  // 0: ambient colour only, 1: sky light only

  float exposure = 1.0f;
  float white = 1.0f;
  bool adjustments = false;
  float brightness = 1.0f;
  float contrast = 1.0f;
  float saturation = 1.0f;

  bool glow = false;
  float glow_intensity = 0.8f;
  float glow_strength = 1.0f;
  float glow_bloom = 0.0f;  // share of the whole image that blooms, besides what exceeds the threshold
  float glow_threshold = 1.0f;

  bool fog = false;
  glm::vec3 fog_color{0.5f, 0.6f, 0.7f};
  float fog_density = 0.01f;  // per metre
  float fog_sky_affect = 1.0f;
  float fog_sun_scatter = 0.0f;
  float fog_aerial_perspective = 0.0f;
};

}  // namespace quarn
