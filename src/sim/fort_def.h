#pragma once

#include <array>
#include <string_view>

namespace quarn {

// One field fortification type.
struct FortDef {
  std::string_view type;
  std::string_view name;
  double cost;
  int limit;  // placements per match
  double r;
  std::string_view desc;
};

inline constexpr std::array<FortDef, 3> FORT_DEF{{
    {"sandbag", "沙袋掩体", 40, 6, 34, "范围内友军减伤 50%"},
    {"mine", "反坦克雷", 30, 10, 18, "敌军载具进入即引爆"},
    {"barrier", "路障铁丝", 25, 6, 26, "范围内敌军地面单位减速 55%"},
}};

// The row of a type; null for a type not in the table.
inline const FortDef* fort_def(std::string_view type) {
  for (const FortDef& def : FORT_DEF) {
    if (def.type == type) return &def;
  }
  return nullptr;
}

}  // namespace quarn
