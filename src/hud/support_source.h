#pragma once

#include <string>
#include <vector>

namespace quarn {

struct OffmapAsset;
struct UnitAsset;

// The fire-support panel's chosen source as the current sources of the player's team show it: a battery
// (`asset`) or a gun on the map (`gun`), looked up afresh at every rebuild.
struct SupportSource {
  std::string kind;  // "offmap" or "unit"
  std::string id;
  int unit_nid = 0;
  const OffmapAsset* asset = nullptr;
  const UnitAsset* gun = nullptr;
  std::vector<std::string> munitions;
  std::string short_name;
  std::string platform;
  std::string gun_kind;  // "tube", "rocket" or "missile"
  bool ready = false;
};

}  // namespace quarn
