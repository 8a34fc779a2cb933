// The "environment" stage: the procedural sky or an HDR panorama, ambient light, tone mapping, colour
// adjustment, bloom and fog, the sun with its shadow layout and the fill light.

#include "platform/render/world_environment.h"

#include <algorithm>
#include <filesystem>
#include <glm/gtc/constants.hpp>

#include "core/files.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/environment.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "sim/map_data.h"
#include "world/world.h"

namespace quarn {

namespace {

constexpr float TONEMAP_WHITE = 2.0f;
constexpr float SUN_SHADOW_BIAS = 0.045f;
constexpr float SUN_SHADOW_NORMAL_BIAS = 1.1f;
constexpr float SUN_SPECULAR = 0.8f;
constexpr float FILL_SPECULAR = 0.2f;
constexpr glm::vec3 NO_SUN_DIRECTION{0.3f, 0.8f, 0.5f};

// How far and in how many splits the sun casts shadows: tighter on the city maps.
void set_shadow_layout(DirectionalLight3D& sun, const MapData* map) {
  if (map && !map->is_legacy) {
    sun.shadow_splits = 2;
    sun.shadow_max_distance = static_cast<float>(std::clamp(map->size_m * 0.3, 1200.0, 1900.0));
    sun.shadow_split_offsets = {0.16f, 0.0f, 0.0f};
    sun.shadow_blend_splits = false;
    return;
  }
  sun.shadow_splits = 4;
  sun.shadow_max_distance = map ? static_cast<float>(std::max(2200.0, map->size_m * 0.55)) : 3200.0f;
  sun.shadow_split_offsets = {0.06f, 0.18f, 0.42f};
  sun.shadow_blend_splits = true;
}

// Euler angles in degrees (x pitch, y yaw, z roll), turned z, then x, then y.
glm::vec3 light_rotation(const WorldStyle& style, std::string_view key) {
  return glm::radians(style.color(key));
}

}  // namespace

void World::_build_environment() {
  sky_mat_ = Material::make_shader("sky");
  env_ = std::make_shared<Environment>();
  env_->sky_material = sky_mat_;
  env_->white = TONEMAP_WHITE;
  env_->adjustments = true;
  env_->fog = true;
  auto environment = std::make_unique<WorldEnvironment>("Environment");
  environment->environment = env_;
  add_child(std::move(environment));

  auto sun = std::make_unique<DirectionalLight3D>("Sun");
  sun->shadow_bias = SUN_SHADOW_BIAS;
  sun->shadow_normal_bias = SUN_SHADOW_NORMAL_BIAS;
  sun->specular = SUN_SPECULAR;
  set_shadow_layout(*sun, map_data);
  sun_ = add_child(std::move(sun));
  auto fill = std::make_unique<DirectionalLight3D>("FillLight");
  fill->shadow_enabled = false;
  fill->specular = FILL_SPECULAR;
  fill_light_ = add_child(std::move(fill));

  // The stage ends with the live update's own sky choice, so that one style always shows one sky.
  _apply_sky_material();
  _apply_sky_uniforms();
  _apply_environment();
  _apply_lights();
}

glm::vec3 World::_sun_light_dir() const {
  return sun_ ? sun_->direction_to_light() : NO_SUN_DIRECTION;
}

// An existing panorama named by the style replaces the procedural sky; otherwise the procedural sky
// is shown.
void World::_apply_sky_material() {
  if (!env_ || style_.empty()) return;
  const std::string hdri = style_.text("hdri");
  std::error_code ignored;
  const bool exists = !hdri.empty() && std::filesystem::is_regular_file(data_path(hdri), ignored);
  // Each panorama is decoded once per world; one that does not decode counts as missing.
  const std::shared_ptr<Texture> panorama = exists ? _texture(data_path(hdri), false) : nullptr;
  sky_is_hdri_ = panorama != nullptr;
  env_->sky_panorama = panorama;
  env_->sky_energy = sky_is_hdri_ ? static_cast<float>(style_.number("sky_energy", 1.0)) : 1.0f;
}

// The procedural sky's uniforms, set whether or not it is shown.
void World::_apply_sky_uniforms() {
  if (!sky_mat_) return;
  Material& sky = *sky_mat_;
  sky.set_uniform("u_zenith", style_.color("sky_zenith"));
  sky.set_uniform("u_horizon", style_.color("sky_horizon"));
  sky.set_uniform("u_ground", style_.color("sky_ground"));
  sky.set_uniform("u_sun_tint", style_.color("sun_tint"));
  sky.set_uniform("u_cloud_lit", style_.color("cloud_lit"));
  sky.set_uniform("u_cloud_dark", style_.color("cloud_dark"));
  sky.set_uniform("u_cloud_cover", static_cast<float>(style_.number("cloud_cover")));
  sky.set_uniform("u_cloud_scale", static_cast<float>(style_.number("cloud_scale", 1.0)));
  sky.set_uniform("u_haze", static_cast<float>(style_.number("sky_haze")));
  sky.set_uniform("u_sun_disk", static_cast<float>(style_.number("sun_disk")));
  sky.set_uniform("u_night", static_cast<float>(style_.number("night", 0.0)));
  sky.set_uniform("u_city_glow", style_.color("sky_glow_color", {0.85f, 0.38f, 0.18f}));
  sky.set_uniform("u_city_glow_strength", static_cast<float>(style_.number("sky_glow_strength", 0.0)));
  sky.set_uniform("u_star_strength", static_cast<float>(style_.number("stars", 0.0)));
  sky.set_uniform("u_cloud_contrast", static_cast<float>(style_.number("cloud_contrast", 1.0)));
  // The sun as the style turns it, so that the sky agrees with the light before and after it turns.
  const glm::vec3 toward_sun =
      Node3D::basis_of(light_rotation(style_, "sun_rot")) * glm::vec3(0.0f, 0.0f, 1.0f);
  sky.set_uniform("u_sun_dir", glm::normalize(toward_sun));
}

void World::_apply_environment() {
  if (!env_) return;
  Environment& e = *env_;
  e.ambient_color = style_.linear_color("ambient_color");
  e.ambient_energy = static_cast<float>(style_.number("ambient_energy", 1.0));
  e.ambient_sky_share = static_cast<float>(style_.number("ambient_sky"));
  e.exposure = static_cast<float>(style_.number("exposure", 1.0));
  e.brightness = static_cast<float>(style_.number("brightness", 1.0));
  e.contrast = static_cast<float>(style_.number("contrast", 1.0));
  e.saturation = static_cast<float>(style_.number("saturation", 1.0));
  e.glow = style_.number("fx_glow") > 0.5;
  e.glow_intensity = static_cast<float>(style_.number("glow"));
  e.glow_strength = static_cast<float>(style_.number("glow_strength", 1.0));
  e.glow_bloom = static_cast<float>(style_.number("glow_bloom", 0.06));
  e.glow_threshold = static_cast<float>(style_.number("glow_threshold", 1.1));
  e.fog_color = style_.linear_color("fog_color");
  e.fog_density = static_cast<float>(style_.number("fog_density"));
  e.fog_sky_affect = static_cast<float>(style_.number("fog_sky"));
  e.fog_sun_scatter = static_cast<float>(style_.number("fog_sun_scatter", 0.15));
  e.fog_aerial_perspective = static_cast<float>(style_.number("fog_aerial", 0.0));
}

void World::_apply_lights() {
  if (DirectionalLight3D* sun = sun_.get()) {
    sun->rotation = light_rotation(style_, "sun_rot");
    sun->color = style_.linear_color("sun_color");
    sun->energy = static_cast<float>(style_.number("sun_energy"));
    sun->shadow_enabled = style_.number("fx_shadow") > 0.5;
  }
  if (DirectionalLight3D* fill = fill_light_.get()) {
    fill->rotation = light_rotation(style_, "fill_rot");
    fill->color = style_.linear_color("fill_color");
    fill->energy = static_cast<float>(style_.number("fill_energy"));
  }
}

}  // namespace quarn
