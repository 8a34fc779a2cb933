// texgen: writes the world's generated images into a data folder: the tiling ground textures, the HDR
// sky panoramas the time-of-day styles name, the effect sprites, the facade atlas and the ruin images.
//   texgen <data folder>
// The output is the same, byte for byte, on every run.

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "facade_atlas.h"
#include "ground_textures.h"
#include "ruin_textures.h"
#include "sky_model.h"
#include "vfx_sprites.h"
#include "world/world_style_tables.h"

namespace fs = std::filesystem;
using namespace quarn;

namespace {

constexpr int TILE_PX = 512;
constexpr int PANORAMA_WIDTH = 1024;
constexpr int PANORAMA_HEIGHT = 512;

void append_bytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool write(const fs::path& path, const std::string& bytes) {
  const Result r = write_file_atomic(path, bytes);
  if (!r.ok) fmt::print(stderr, "texgen: cannot write {}: {}\n", path.string(), r.error);
  return r.ok;
}

bool write_hdr(const fs::path& path, const std::vector<float>& rgb, int width, int height) {
  std::string out;
  stbi_write_hdr_to_func(append_bytes, &out, width, height, 3, rgb.data());
  return write(path, out);
}

// The look of a city's preset: the shared time preset with the city's own replacements over it.
StyleRow preset_row(const std::string& city_and_preset) {
  const std::string preset = city_and_preset.substr(city_and_preset.find(' ') + 1);
  StyleRow row = TIME_PRESETS.at(preset);
  if (const auto over = CITY_PRESET_OVERRIDES.find(city_and_preset); over != CITY_PRESET_OVERRIDES.end()) {
    for (const auto& [key, value] : over->second) row[key] = value;
  }
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: texgen <data folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const fs::path assets = root / "assets";
  // Every image is painted on a thread of its own, then written in a fixed order.
  std::vector<std::future<bool>> jobs;
  const auto tile = [&](const char* name, std::vector<std::uint8_t> (*paint)(int)) {
    jobs.push_back(std::async(
        std::launch::async, [=] { return write_rgb_jpeg(assets / name, paint(TILE_PX), TILE_PX, TILE_PX); }));
  };
  tile("tex_grass.jpg", paint_grass);
  tile("tex_asphalt.jpg", paint_asphalt);
  tile("tex_dirt.jpg", paint_dirt);
  tile("tex_mask.jpg", paint_ground_mask);
  tile("materials/road/asphalt033_color.jpg", paint_road_color);
  tile("materials/road/asphalt033_normalgl.jpg", paint_road_normal);
  tile("materials/road/asphalt033_roughness.jpg", paint_road_roughness);
  for (std::future<bool>& sprite : paint_vfx_sprites(assets / "vfx")) jobs.push_back(std::move(sprite));
  jobs.push_back(std::async(std::launch::async,
                            [&] { return paint_facade_atlas().write(assets / "facades", "facade_atlas"); }));
  jobs.push_back(std::async(std::launch::async,
                            [&] { return paint_ruin_textures().write(assets / "destruction", "ruin"); }));
  // Each panorama shows the first city and preset (in table order) that names it.
  std::set<std::string> written;
  for (const auto& [city_and_preset, path] : HDRI_SKY) {
    if (!written.insert(path).second) continue;
    const SkyLook look = SkyLook::of(preset_row(city_and_preset));
    const fs::path file = root / path;
    jobs.push_back(std::async(std::launch::async, [look, file] {
      return write_hdr(file, sky_panorama(look, PANORAMA_WIDTH, PANORAMA_HEIGHT), PANORAMA_WIDTH,
                       PANORAMA_HEIGHT);
    }));
    fmt::print("texgen {}: {}\n", path, city_and_preset);
  }
  bool ok = true;
  for (std::future<bool>& job : jobs) ok = job.get() && ok;
  if (!ok) return 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print("texgen: 7 textures and {} panoramas in {:.2f} s\n", written.size(), seconds);
  return 0;
}
