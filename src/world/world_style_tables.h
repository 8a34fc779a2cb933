#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarn {

// One value of the world style: a number, an RGB colour (channels may exceed 1), a list of numbers or a
// text.
using StyleValue = std::variant<double, glm::dvec3, std::vector<double>, std::string>;
// Style keys and their values; a later layer replaces keys of an earlier one.
using StyleRow = std::map<std::string, StyleValue, std::less<>>;
using StyleTable = std::map<std::string, StyleRow, std::less<>>;

// The maps with time-of-day presets and HDR skies.
inline constexpr std::array<std::string_view, 3> TIME_MAPS = {"manhattan", "tokyo", "sanfrancisco"};

// Base row per city; any other map id takes the manhattan row.
extern const StyleTable CITY_STYLES;
// "golden", "night" and "terminal", shared by the three cities.
extern const StyleTable TIME_PRESETS;
// Per city and preset ("tokyo golden"), keys that replace the shared preset's.
extern const StyleTable CITY_PRESET_OVERRIDES;
// Panorama path per city and preset ("manhattan golden"); none for "terminal".
extern const std::map<std::string, std::string, std::less<>> HDRI_SKY;
// Rows of the colour-grading presets; `contrast_mul`, `saturation_mul` and `saturation_set` are special.
extern const StyleTable COLOR_PRESETS;
// Set only where a key is still missing after the city, map and time layers.
extern const StyleRow STYLE_DEFAULTS;

// What an art-effects level sets.
struct ArtFxLevel {
  double fx_quality;
  double fx_refl;
  double fx_road_detail;
  double fx_shadow;
  double fx_glow;
  double fx_scale;
  bool keeps_neon;  // false: neon lights off and the pool scaled
  double neon_pool_mul;
  bool lite_grading;  // the grading pass and bloom cut down
};
extern const std::map<std::string, ArtFxLevel, std::less<>> ART_FX_LEVELS;

// The key of a per-city preset row.
std::string city_preset_key(std::string_view map_id, std::string_view preset);

}  // namespace quarn
