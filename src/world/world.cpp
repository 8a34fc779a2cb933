/*
 * Drives the world from start to live restyling. Start-up composes the style, seeds the generator
 * and then runs the build stages in order, unless building is deferred and build_step is called
 * from outside. A later time preset composes a new style and pushes it into what already exists.
 * The style and the registries connect the two phases: stages register materials and lights, and
 * the live update walks those registries.
 */
#include "world/world.h"

#include <algorithm>

#include "platform/render/directional_light3d.h"
#include "platform/render/environment.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/point_light3d.h"
#include "platform/render/texture.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "world/string_hash.h"

namespace quarn {

namespace {

constexpr std::uint64_t WORLD_SEED = 99173;

}  // namespace

World::World() = default;
World::~World() = default;

void World::ready() {
  _init_style();
  // The style and seed are ready even when building is deferred, so stages can be run one at a
  // time afterwards.
  if (!defer_build) _build_all();
}

void World::_init_style() {
  style_ = _compose_style();
  // The same map id gives the same random sequence on each run. A time preset replaces the style
  // without coming through here, so it does not reseed.
  rng_.seed(WORLD_SEED + string_hash32(style_.text("map_id")));
}

WorldStyle World::_compose_style(std::string_view time_override) const {
  // Without map data the style is composed for "manhattan" with an empty map style.
  const std::string map_id = map_data ? map_data->map_id : "manhattan";
  static const Json no_style = Json::object();
  // Settings are read on each composition, so a preset change also picks up settings altered since
  // the last one.
  return compose_world_style(map_id, map_data ? map_data->meta.style : no_style, read_settings(),
                             time_override);
}

void World::_build_all() {
  for (const std::string_view step : STEPS) build_step(step);
}

// The stages of the roads, props, city, dressing and landmarks come with their own parts of the world.
void World::build_step(std::string_view name) {
  // The names are distinct, so at most one branch runs, and an unknown name does nothing. A stage
  // added to STEPS needs a branch here, or it is passed over without notice.
  if (name == "environment") _build_environment();
  if (name == "ground") _build_ground();
  if (name == "roads") _build_roads();
  if (name == "props") _build_street_props();
  if (name == "buildings") _build_buildings();
  if (name == "roof_equipment") _build_roof_equipment();
  if (name == "trees") _build_trees();
  if (name == "signs") _build_signs();
  if (name == "hero_billboards") _build_hero_billboards();
  if (name == "neon_spill") _build_neon_spill();
  if (name == "landmarks") _build_landmarks();
  if (name == "debris") _build_debris();
}

bool World::_is_time_map() const {
  // False without map data, which also makes apply_time_preset do nothing then.
  return map_data && std::find(TIME_MAPS.begin(), TIME_MAPS.end(), map_data->map_id) != TIME_MAPS.end();
}

void World::apply_time_preset(std::string_view preset) {
  if (!_is_time_map()) return;
  // The new style must be stored first, because the update below reads its values from style_.
  style_ = _compose_style(preset);
  _apply_style_params();
}

ShellWorldStyle World::style_keys() const {
  ShellWorldStyle keys;
  // The fallbacks are neutral: zero strengths, factors of one and white tints, so a style lacking
  // these keys leaves the picture unchanged.
  keys.post_strength = style_.number("post_strength", 0.0);
  keys.post_contrast = style_.number("post_contrast", 1.0);
  keys.post_saturation = style_.number("post_saturation", 1.0);
  keys.post_vignette = style_.number("post_vignette", 0.0);
  keys.post_grain = style_.number("post_grain", 0.0);
  keys.post_shadow = style_.color("post_shadow", glm::vec3(1.0f));
  keys.post_highlight = style_.color("post_highlight", glm::vec3(1.0f));
  keys.fx_scale = style_.number("fx_scale", 1.0);
  keys.time_preset = style_.text("time_preset", "default");
  return keys;
}

// The live update, in its fixed order.
void World::_apply_style_params() {
  // Nothing has been composed yet, so there are no values to apply.
  if (style_.empty()) return;
  _apply_sky_material();
  _apply_sky_uniforms();
  _apply_environment();
  _apply_lights();
  _apply_terrain_style();
  _apply_outer_style();
  _apply_registered_materials();
}

// Steps 6 to 13: what the later stages and building damage registered.
void World::_apply_registered_materials() {
  const auto night = static_cast<float>(style_.number("night"));
  const auto wetness = static_cast<float>(style_.number("wetness"));
  const glm::vec3 reflect = style_.color("reflect_col");
  registries_.ruin_mats.for_each([&](Material& m, int) {
    m.set_uniform("u_night", night);
    m.set_uniform("u_wetness", wetness);
  });
  // Registries do not keep materials alive: the lock yields null when the road material was never
  // made or has been released.
  if (const auto road = registries_.road_mat.lock()) {
    road->set_uniform("u_wetness", wetness);
    road->set_uniform("u_night", night);
    road->set_uniform("u_reflect_col", reflect);
    road->set_uniform("u_detail_strength", static_cast<float>(style_.number("fx_road_detail")));
  }
  registries_.bld_mats.for_each([&](Material& m, int) { _set_building_uniforms(m); });
  registries_.landmark_mats.for_each([&](Material& m, int) { _set_landmark_uniforms(m); });
  const double neon_emissive = style_.number("neon_emissive", 1.2);
  // Each sign material carries its own base factor, so relative brightness survives a restyle:
  // with the fallback of 1.2, a base of 2 gives 2.4.
  registries_.sign_mats.for_each([&](Material& m, double base) {
    m.set_uniform("u_night", night);
    m.set_uniform("u_emissive", static_cast<float>(neon_emissive * base));
  });
  registries_.neon_mats.for_each([&](Material& m, int) {
    m.set_uniform("u_intensity", static_cast<float>(style_.number("neon_pool")));
    m.set_uniform("u_night", night);
  });
  const double neon_lights = style_.number("neon_lights");
  for (const NeonLight& neon : registries_.neon_lights) {
    if (PointLight3D* light = neon.light.get()) {
      light->energy = static_cast<float>(neon_light_energy(neon_lights, neon.energy_mult));
      // At 0.01 or below the lights are hidden rather than left on with almost no energy; a later,
      // brighter style shows them again.
      light->set_visible(neon_lights > 0.01);
    }
  }
  for (const auto& [id, weak] : registries_.obj_mats) {
    if (const auto material = weak.lock()) _apply_marker_alpha(*material);
  }
}

std::shared_ptr<Texture> World::_texture(const std::filesystem::path& path, bool srgb) {
  // The path alone is the key, so the srgb flag of the first request holds for later ones, and one
  // path should be used with one colour space.
  const auto found = textures_.find(path);
  if (found != textures_.end()) return found->second;
  std::shared_ptr<Texture> texture = Texture::load(path);
  if (texture) texture->srgb = srgb;
  // A failed load is stored as null too, so a missing file is tried only once and callers must
  // accept a null texture.
  return textures_.emplace(path, std::move(texture)).first->second;
}

}  // namespace quarn
