#include "loading_shots.h"

#include <array>

#include "picture_list.h"

namespace quarn::pictures {

namespace {

// Skylines from far and low, streets from close and low, the battlefield from high over its smoke.
constexpr std::array<LoadingShot, LOADING_COUNT> SHOTS = {{
    {"manhattan", "golden", 0, 3200.0, 2.6, 0.05, 40.0f, 3, 0, 1400.0},
    {"tokyo", "night", 0, 1000.0, 2.0, 0.07, 55.0f, 1, 3, 700.0},
    {"sanfrancisco", "golden", 0, 4800.0, 0.4, 0.04, 40.0f, 2, 0, 1200.0},
    {"manhattan", "night", 1, 1100.0, 3.4, 0.12, 52.0f, 2, 4, 900.0},
    {"tokyo", "terminal", 1, 2600.0, 2.2, 0.22, 45.0f, 3, 5, 1300.0},
    {"sanfrancisco", "night", 1, 1200.0, 4.0, 0.11, 52.0f, 1, 3, 800.0},
    {"manhattan", "terminal", 0, 3000.0, 5.2, 0.3, 45.0f, 4, 5, 1500.0},
    {"tokyo", "golden", 0, 3800.0, 4.6, 0.04, 38.0f, 2, 0, 1200.0},
    {"sanfrancisco", "terminal", 0, 2400.0, 1.6, 0.2, 45.0f, 3, 4, 1200.0},
    {"manhattan", "golden", 1, 3600.0, 0.8, 0.45, 45.0f, 4, 0, 1600.0},
}};

}  // namespace

std::span<const LoadingShot> loading_shots() {
  return SHOTS;
}

}  // namespace quarn::pictures
