/*
 * Composes the table of named values that the world stages read. compose_world_style applies its
 * layers in a fixed order, later ones overwriting earlier ones: city row, the map's own style,
 * time preset with its city override, defaults for the gaps, colour preset, art-effects level. The
 * reflection colour is derived last because it needs the final sky and night values. The typed
 * readers return their fallback both for an absent key and for a value of another type.
 */
#include "world/world_style.h"

#include <cmath>
#include <glm/common.hpp>

#include "sim/settings_file.h"

namespace quarn {

namespace {

constexpr double REFLECT_TOWARD_ZENITH = 0.55;
constexpr glm::dvec3 NIGHT_REFLECTION{0.72, 0.36, 0.22};

// Keeps double precision for the reflection mix, where WorldStyle::color would narrow to float. An
// absent or non-colour value reads as black.
glm::dvec3 color_value(const WorldStyle& style, std::string_view key) {
  const StyleValue* value = style.find(key);
  const auto* color = value ? std::get_if<glm::dvec3>(value) : nullptr;
  return color ? *color : glm::dvec3(0.0);
}

// Step 7: the colour preset's row, with its three special keys.
void apply_color_preset(WorldStyle& style, const StyleRow& row) {
  for (const auto& [key, value] : row) {
    const auto* factor = std::get_if<double>(&value);
    if (key == "contrast_mul" && factor) {
      // Scales the value already composed: contrast 1.1 with a factor of 1.2 gives 1.32. If the
      // factor is not a number, the key falls through and is stored under its own name.
      style.set("contrast", style.number("contrast", 1.0) * *factor);
    } else if (key == "saturation_mul" && factor) {
      style.set("saturation", style.number("saturation", 1.0) * *factor);
    } else if (key == "saturation_set") {
      style.set("saturation", value);
    } else {
      style.set(key, value);
    }
  }
}

// Steps 8 to 11: the art-effects level.
void apply_art_fx(WorldStyle& style, std::string_view name, const ArtFxLevel& level) {
  style.set("art_fx", std::string(name));
  style.set("fx_quality", level.fx_quality);
  style.set("fx_refl", level.fx_refl);
  style.set("fx_road_detail", level.fx_road_detail);
  style.set("fx_shadow", level.fx_shadow);
  style.set("fx_glow", level.fx_glow);
  style.set("fx_scale", level.fx_scale);
  // Overrides the level's own glow, so it has to follow the assignments above.
  if (style.text("time_preset") == "terminal") style.set("fx_glow", 1.0);
  if (!level.keeps_neon) {
    style.set("neon_lights", 0.0);
    // The lights go out entirely, but the pool is only scaled: 0.5 with a multiplier of 0.4 leaves
    // 0.2, so ground glow can remain without lights.
    style.set("neon_pool", style.number("neon_pool") * level.neon_pool_mul);
  }
  if (level.lite_grading) {
    style.set("post_strength", 0.0);
    style.set("post_vignette", 0.0);
    style.set("post_grain", 0.0);
    style.set("post_contrast", 1.0);
    style.set("post_saturation", 1.0);
    // A glow of 0.5, also assumed when none is set, drops to 0.3.
    style.set("glow", style.number("glow", 0.5) * 0.6);
  }
}

bool is_time_map(std::string_view map_id) {
  for (const std::string_view id : TIME_MAPS) {
    if (id == map_id) return true;
  }
  return false;
}

std::string time_preset_of(std::string_view wanted) {
  for (const std::string_view preset : TIME_PRESET_VALUES) {
    if (preset == wanted) return std::string(preset);
  }
  return std::string(DEFAULT_TIME_PRESET);
}

}  // namespace

// Decodes each channel by the sRGB curve, so 0.5 becomes about 0.214. Values up to 0.04045,
// negative ones included, take the linear branch, so pow never sees a negative base.
glm::vec3 srgb_to_linear(glm::vec3 encoded) {
  const auto channel = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return {channel(encoded.r), channel(encoded.g), channel(encoded.b)};
}

const StyleValue* WorldStyle::find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

double WorldStyle::number(std::string_view key, double fallback) const {
  const StyleValue* value = find(key);
  const auto* number = value ? std::get_if<double>(value) : nullptr;
  return number ? *number : fallback;
}

glm::vec3 WorldStyle::color(std::string_view key, glm::vec3 fallback) const {
  const StyleValue* value = find(key);
  const auto* color = value ? std::get_if<glm::dvec3>(value) : nullptr;
  return color ? glm::vec3(*color) : fallback;
}

glm::vec3 WorldStyle::linear_color(std::string_view key, glm::vec3 fallback) const {
  return srgb_to_linear(color(key, fallback));
}

std::string WorldStyle::text(std::string_view key, std::string_view fallback) const {
  const StyleValue* value = find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(fallback);
}

// Looks the key up first so that a new string is built only for a new entry.
void WorldStyle::set(std::string_view key, StyleValue value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void WorldStyle::merge(const StyleRow& row) {
  for (const auto& [key, value] : row) set(key, value);
}

void WorldStyle::fill_missing(const StyleRow& row) {
  // emplace leaves an existing key alone, which makes this the opposite of merge, where the row
  // wins.
  for (const auto& [key, value] : row) values_.emplace(key, value);
}

// Returns nothing for null, booleans, objects, empty arrays and numbers that json_finite rejects.
// One bad element rejects its whole array.
std::optional<StyleValue> style_value_of(const Json& value) {
  if (value.is_number()) {
    if (const auto finite = json_finite(value)) return StyleValue(*finite);
    return std::nullopt;
  }
  if (value.is_string()) return StyleValue(value.get<std::string>());
  if (!value.is_array() || value.empty()) return std::nullopt;
  std::vector<double> numbers;
  for (const Json& item : value) {
    const auto finite = item.is_number() ? json_finite(item) : std::nullopt;
    if (!finite) return std::nullopt;
    numbers.push_back(*finite);
  }
  // Exactly three numbers become a colour; any other length stays a list.
  if (numbers.size() == 3) return StyleValue(glm::dvec3(numbers[0], numbers[1], numbers[2]));
  return StyleValue(std::move(numbers));
}

WorldStyle compose_world_style(std::string_view map_id, const Json& meta_style, const Json& settings,
                               std::string_view time_override) {
  WorldStyle style;
  const auto city = CITY_STYLES.find(map_id);
  // An unknown map id takes the "manhattan" row, which must therefore exist, as at() throws
  // without it.
  style.merge(city != CITY_STYLES.end() ? city->second : CITY_STYLES.at("manhattan"));
  if (meta_style.is_object()) {
    for (const auto& [key, value] : meta_style.items()) {
      // A value that does not convert is skipped, which leaves the city row's value in place.
      if (auto converted = style_value_of(value)) style.set(key, std::move(*converted));
    }
  }
  // Set after the map's own style, so that style cannot replace the id or the time preset.
  style.set("map_id", std::string(map_id));
  style.set("time_preset", std::string("default"));
  if (is_time_map(map_id)) {
    const std::string preset =
        time_preset_of(time_override.empty() ? read_map_time(settings, map_id) : std::string(time_override));
    const std::string key = city_preset_key(map_id, preset);
    style.set("time_preset", preset);
    const auto hdri = HDRI_SKY.find(key);
    style.set("hdri", hdri != HDRI_SKY.end() ? hdri->second : std::string());
    style.merge(TIME_PRESETS.at(preset));
    if (const auto row = CITY_PRESET_OVERRIDES.find(key); row != CITY_PRESET_OVERRIDES.end()) {
      style.merge(row->second);
    }
  }
  // Comes after the layers above so that it fills only gaps, and before the presets below so that
  // their multipliers have a value to scale.
  style.fill_missing(STYLE_DEFAULTS);

  const std::string color_preset = read_setting(settings, SETTING_COLOR_PRESET);
  style.set("color_preset", color_preset);
  // at() throws on an unknown name, so the setting read must have a row in the table; the same
  // holds for the art-effects level.
  apply_color_preset(style, COLOR_PRESETS.at(color_preset));
  const std::string art_fx = read_setting(settings, SETTING_ART_FX);
  apply_art_fx(style, art_fx, ART_FX_LEVELS.at(art_fx));
  // Runs after the presets so that they cannot turn these three effects back on.
  if (style.number("post_disable") > 0.5) {
    style.set("post_strength", 0.0);
    style.set("post_vignette", 0.0);
    style.set("post_grain", 0.0);
  }

  // With a horizon of 0.2 and a zenith of 0.8 in a channel, the mix gives 0.53.
  glm::dvec3 reflection =
      glm::mix(color_value(style, "sky_horizon"), color_value(style, "sky_zenith"), REFLECT_TOWARD_ZENITH);
  const double night = style.number("night");
  // Full night moves the colour 45% of the way to NIGHT_REFLECTION: a red of 0.53 becomes 0.6155.
  if (night > 0.01) reflection = glm::mix(reflection, NIGHT_REFLECTION, 0.45 * night);
  style.set("reflect_col", reflection);
  return style;
}

}  // namespace quarn
