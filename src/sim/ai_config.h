#pragma once

#include <array>
#include <string_view>

namespace quarn {

// One difficulty row of the computer opponent.
struct AiConfig {
  std::string_view name;
  double aim;
  double income;
  double reinfGap;
  int maxUnits;
  double money0;
  bool useSupport;
  double supportGap;
  bool useEW;
  bool useAir;
  double airGap;
};

inline constexpr std::array<AiConfig, 3> AI_CONF{{
    {"easy", 0.82, 1.0, 40, 14, 1400, false, 0, false, false, 0},
    {"normal", 0.95, 1.8, 28, 20, 2000, true, 26, true, true, 40},
    {"hard", 1.0, 2.6, 18, 26, 2800, true, 15, true, true, 22},
}};

// The row of a difficulty name; the "normal" row for an unknown name.
inline const AiConfig& ai_config_of(std::string_view difficulty) {
  for (const AiConfig& row : AI_CONF) {
    if (row.name == difficulty) return row;
  }
  return AI_CONF[1];
}

}  // namespace quarn
