#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/digest_lists.h"

namespace quarn {

// One off-map battery of a team, live for the whole battle: stocks regenerate and cool-downs run.
struct OffmapAsset {
  std::string id;
  std::string short_name;
  std::string kind;  // "tube", "rocket" or "missile"
  std::string platform;
  std::vector<std::string> munitions;
  std::map<std::string, double> regen;  // rounds per second, by stock key
  double cost_mul = 1;
  int team = 0;
  double cooldown = 0;       // s until it may fire again
  double base_cooldown = 15;  // s after each accepted mission
  std::map<std::string, double> max_stocks;
  std::map<std::string, double> stocks;
};

template <>
struct DigestLists<OffmapAsset> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("id", &OffmapAsset::id);
    field("kind", &OffmapAsset::kind);
    field("munitions", &OffmapAsset::munitions);
    field("regen", &OffmapAsset::regen);
    field("cost_mul", &OffmapAsset::cost_mul);
    field("team", &OffmapAsset::team);
    field("cooldown", &OffmapAsset::cooldown);
    field("base_cooldown", &OffmapAsset::base_cooldown);
    field("max_stocks", &OffmapAsset::max_stocks);
    field("stocks", &OffmapAsset::stocks);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("short_name", &OffmapAsset::short_name, "shown name");
    field("platform", &OffmapAsset::platform, "shown name");
  }
};
static_assert(every_field_listed<OffmapAsset>());

}  // namespace quarn
