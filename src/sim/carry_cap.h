#pragma once

#include <array>
#include <string_view>

namespace quarn {

// A vehicle family that carries infantry, with the number of squads it holds.
struct CarryCapacity {
  std::string_view arch;
  int squads;
};

// The carrying vehicles, by roster arch.
inline constexpr std::array<CarryCapacity, 3> CARRY_CAP{{{"apc", 1}, {"ifv", 1}, {"heli", 1}}};

}  // namespace quarn
