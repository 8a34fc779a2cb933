#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "world/world_style_tables.h"

namespace quarn {

// The look of the battlefield as one flat set of keys, layered from the city style, the map's own
// style block, the time of day, the colour preset and the art-effects level. Readers ask for a key
// with the default their use of it implies. Its colours are sRGB-encoded, as a colour picker gives
// them: lights, fog and plain materials take their linear values, shaders decode them themselves.
class WorldStyle {
 public:
  bool empty() const { return values_.empty(); }
  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  const StyleValue* find(std::string_view key) const;
  const StyleRow& values() const { return values_; }

  // The key's value, or `fallback` when it is missing or of another kind.
  double number(std::string_view key, double fallback = 0.0) const;
  glm::vec3 color(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
  // The colour decoded from sRGB into linear light (channels above 1 follow the same curve).
  glm::vec3 linear_color(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
  std::string text(std::string_view key, std::string_view fallback = {}) const;

  void set(std::string_view key, StyleValue value);
  // Every key of `row` replaces the style's.
  void merge(const StyleRow& row);
  // Only the keys of `row` that the style lacks.
  void fill_missing(const StyleRow& row);

  bool operator==(const WorldStyle& other) const = default;

 private:
  StyleRow values_;
};

// The style of map `map_id` with its meta `style` block under the user's `settings` (the settings
// file's object): the time of day is `time_override` when given, else the map's setting. Reads nothing
// else, so the same arguments give the same style.
WorldStyle compose_world_style(std::string_view map_id, const Json& meta_style, const Json& settings,
                               std::string_view time_override = {});

// An sRGB-encoded colour in linear light.
glm::vec3 srgb_to_linear(glm::vec3 encoded);

// A style value of a JSON value: numbers, colours of three numbers, other lists of numbers and texts;
// nothing for any other shape.
std::optional<StyleValue> style_value_of(const Json& value);

}  // namespace quarn
