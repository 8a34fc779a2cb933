#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace quarn {

class MapData;

// Where the props stage puts its parked cars, street furniture and military clutter: every placement
// from the position hash alone, so a map always gets the same props.
struct StreetProps {
  static constexpr int MAX_CARS = 120;
  static constexpr int MAX_STREET = 140;
  static constexpr int MILITARY_STOP = 64;
  static constexpr glm::vec3 STREET_CAR_SCALE{1.2f, 1.12f, 1.75f};
  static constexpr std::array<std::string_view, 12> STREET_CAR_MODELS = {
      "sedan", "sedan-sports", "hatchback-sports", "suv",       "suv-luxury", "taxi",
      "police", "van",         "delivery",         "truck",     "ambulance",  "firetruck"};
  // Street models in band order, with their uniform scale, the last hash value of their band and
  // whether they cast shadows.
  struct StreetModel {
    std::string_view name;
    float scale;
    int band_end;
    bool casts_shadow;
  };
  static constexpr std::array<StreetModel, 9> STREET_PROP_SCALES = {{
      {"construction-cone", 8.0f, 21, false},
      {"construction-barrier", 8.0f, 35, true},
      {"construction-fence", 8.0f, 43, true},
      {"dumpster", 5.2f, 57, false},
      {"light-curved", 12.0f, 75, true},
      {"traffic-light", 10.5f, 84, true},
      {"road-sign-stop", 5.2f, 91, true},
      {"road-sign-street", 5.8f, 96, true},
      {"road-sign-warning", 5.2f, 99, true},
  }};
  static constexpr std::array<std::string_view, 5> MILITARY_MODELS = {"barrel_green", "barrel_rust", "barrel_black",
                                                                      "fuel_can", "gaz_tank"};

  // Transforms per model, in the tables' order.
  std::array<std::vector<glm::mat4>, 12> cars;
  std::array<std::vector<glm::mat4>, 9> street;
  std::array<std::vector<glm::mat4>, 5> military;
  int car_count = 0;
  int street_count = 0;
  int military_count = 0;

  // The placements of a city map at a prop density (1.0 full, 0.82 balanced, 0.45 lite).
  static StreetProps place(const MapData& map, double density);
  // The density of an art-effects level; unknown levels read as "balanced".
  static double density_of(std::string_view art_fx);
};

}  // namespace quarn
