#pragma once

#include <array>
#include <string_view>

namespace quarn {

// The floor words shown to the player, by garrison floor 0, 1 and 2.
inline constexpr std::array<std::string_view, 3> GARRISON_LABEL{"1 楼", "2 楼", "楼顶"};

}  // namespace quarn
