#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace quarn {

// One veterancy rank: kills needed, aim factor and the share of incoming suppression ignored.
struct RankDef {
  int id;
  std::string_view name;
  int need;
  double aim;
  double sup;
};

inline constexpr std::array<RankDef, 3> RANKS{{
    {0, "新兵", 0, 1.0, 0.0},
    {1, "老兵", 2, 1.1, 0.15},
    {2, "精锐", 5, 1.22, 0.3},
}};

inline const RankDef& rank_of(int rank) { return RANKS[static_cast<std::size_t>(std::clamp(rank, 0, 2))]; }

}  // namespace quarn
