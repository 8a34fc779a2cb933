#pragma once

#include <array>
#include <string_view>

namespace quarn {

// What a computer team buys, in turn and repeated from the start, by roster side.
inline constexpr std::size_t AI_BUILD_ORDER_LEN = 12;

inline constexpr std::array<std::string_view, AI_BUILD_ORDER_LEN> AI_BUILD_ORDER_US{
    "us_inf", "us_ifv", "us_tank", "us_ew",  "us_atgm", "us_inf",
    "us_mg",  "us_aa",  "us_arty", "us_cbr", "us_mlrs", "us_heli"};

inline constexpr std::array<std::string_view, AI_BUILD_ORDER_LEN> AI_BUILD_ORDER_RU{
    "ru_inf", "ru_ifv", "ru_tank", "ru_ew",  "ru_atgm", "ru_inf",
    "ru_mg",  "ru_aa",  "ru_spg",  "ru_cbr", "ru_mlrs", "ru_heli"};

// The build order of a side key ("us" or "ru"; any other key buys as "ru").
inline const std::array<std::string_view, AI_BUILD_ORDER_LEN>& ai_build_order(std::string_view side) {
  return side == "us" ? AI_BUILD_ORDER_US : AI_BUILD_ORDER_RU;
}

}  // namespace quarn
