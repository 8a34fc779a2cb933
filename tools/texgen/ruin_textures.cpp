#include "ruin_textures.h"

#include <algorithm>
#include <cmath>

#include "tile_noise.h"

namespace quarn {

MaterialMaps paint_ruin_textures() {
  const TileNoise noise(0x5217u);
  return MaterialMaps::paint(RUIN_TILE_PX, RUIN_TILE_PX, RUIN_TILE_PX, RUIN_TILE_PX, [&](int x, int y) {
    const double u = (x + 0.5) / RUIN_TILE_PX, v = (y + 0.5) / RUIN_TILE_PX;
    MaterialTexel t;
    // Broken faces: cells of uneven height, split by deep cracks and finer hairlines.
    const double slabs = noise.fbm(u, v, 6, 4);
    // Cracks run only through part of the surface, so that the faces read as broken, not paved.
    const double crack =
        noise.cracks(u, v, 5) * std::clamp((noise.fbm(u + 0.2, v, 4, 2) - 0.4) * 4.0, 0.0, 1.0);
    const double hairline = noise.cracks(u + 0.31, v + 0.17, 19);
    const double aggregate = noise.hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 256);
    double tone = 0.62 + 0.3 * slabs + 0.08 * (noise.value(u, v, 128) - 0.5);
    if (aggregate > 0.9) tone += 0.12 * (aggregate - 0.9) / 0.1;
    if (aggregate < 0.06) tone -= 0.1;
    const double deep = std::clamp((crack - 0.82) * 8.0, 0.0, 1.0);
    const double fine = std::clamp((hairline - 0.9) * 10.0, 0.0, 1.0) * 0.6 *
                        std::clamp((noise.fbm(u, v + 0.4, 6, 2) - 0.45) * 4.0, 0.0, 1.0);
    tone *= 1.0 - 0.6 * std::max(deep, fine);
    // Soot from the fires, rust bleeding down from the rebar.
    const double soot = std::clamp((noise.fbm(u + 0.5, v, 3, 3) - 0.5) * 3.0, 0.0, 1.0);
    tone *= 1.0 - 0.55 * soot;
    const double rust = 0.5 * std::clamp((noise.fbm(u, v, 9, 2) - 0.66) * 5.0, 0.0, 1.0) *
                        std::clamp(noise.value(u, v, 4) * 2.0 - 0.6, 0.0, 1.0);
    t.r = std::min(1.0, tone * (1.0 + 0.12 * rust));
    t.g = tone * (1.0 - 0.04 * rust);
    t.b = tone * (1.0 - 0.18 * rust);
    t.height = slabs * 6.0 - deep * 5.0 - fine * 1.5 + aggregate * 0.6;
    t.occlusion = 1.0 - 0.5 * deep - 0.2 * fine;
    t.roughness = std::clamp(0.88 + 0.1 * noise.value(u, v, 32) - 0.15 * rust, 0.0, 1.0);
    t.metal = 0.0;
    return t;
  });
}

}  // namespace quarn
