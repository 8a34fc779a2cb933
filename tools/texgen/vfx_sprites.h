#pragma once

#include <filesystem>
#include <future>
#include <vector>

namespace quarn {

// The effect images of assets/vfx: soft particle sprites with alpha (fire, smoke, spark, debris, dust,
// water), radial glows (flash, muzzle, flare), the shock ring and the ragged scorch and crater decals,
// as RGBA PNGs. Sprites for additive materials carry their shape in both colour and alpha; those for
// alpha blending keep a flat, light colour that the particle colour tints. Each image is painted and
// written on a thread of its own; the futures report whether the file was written.
std::vector<std::future<bool>> paint_vfx_sprites(const std::filesystem::path& folder);

}  // namespace quarn
