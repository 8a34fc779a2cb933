/*
 * Keeps one fixed row of look values per known city and hands out references that stay valid until
 * the program ends.
 */
#include "city_bake_style.h"

namespace quarn {

const CityBakeStyle& city_bake_style(std::string_view city) {
  static const CityBakeStyle manhattan{1.0, 0.24, 0.1, {0.95, 0.98, 0.92, 1.0}};
  static const CityBakeStyle tokyo{1.12, 0.03, 0.46, {0.9, 0.95, 0.86, 0.92}};
  static const CityBakeStyle sanfrancisco{1.06, 0.12, 0.28, {0.92, 0.96, 0.9, 0.96}};
  if (city == "tokyo") return tokyo;
  if (city == "sanfrancisco") return sanfrancisco;
  return manhattan;
}

}  // namespace quarn
