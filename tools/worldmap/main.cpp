// worldmap: writes the world map the map picker shows, graded into the screens' dark gold from the day
// and night Earth maps of Debian's xplanet-images (equirectangular, 90° N to 90° S).
//   worldmap <day map> <night map> <output jpg>
// The output is 3072 x 1212 px, longitudes -180° to 180° across, latitudes 84° N to 58° S down; the same
// bytes on every run.

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"

namespace {

// The height follows from the other numbers: 142 degrees of latitude at 3072 / 360 px per degree
// is 1211.7 px, rounded to 1212, so a degree is equally long across and down.
constexpr int MAP_W = 3072;
constexpr int MAP_H = 1212;
constexpr double LAT_TOP = 84.0;
constexpr double LAT_BOT = -58.0;
constexpr double GRID_DEG = 15.0;
constexpr int JPEG_QUALITY = 90;

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Bilinear, wrapping across the date line and clamped at the poles; (u, v) in pixels.
  Rgb sample(double u, double v) const {
    // Whole coordinates fall on pixel centres: u = 2.25 takes three quarters of column 2 and one
    // quarter of column 3.
    const double fu = std::floor(u);
    const double fv = std::floor(v);
    const auto tx = static_cast<float>(u - fu);
    const auto ty = static_cast<float>(v - fv);
    const auto at = [&](int x, int y) {
      // Column -1 becomes width - 1 and column width becomes 0, so the date line shows no seam.
      // Adding width before the second % handles the negative remainder.
      x = ((x % width) + width) % width;
      y = std::clamp(y, 0, height - 1);
      const std::uint8_t* p =
          &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               3];
      return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    const int x0 = static_cast<int>(fu);
    const int y0 = static_cast<int>(fv);
    const Rgb a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    const auto mix = [&](float p, float q, float s, float t) {
      return (p * (1 - tx) + q * tx) * (1 - ty) + (s * (1 - tx) + t * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
  }
};

bool load(const std::string& path, Image& out) {
  int channels = 0;
  // The final 3 makes stb deliver RGB whatever the file holds, which the size computed below
  // relies on; channels only receives the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 3);
  if (!data) {
    fmt::print(stderr, "worldmap: cannot read {}: {}\n", path, stbi_failure_reason());
    return false;
  }
  out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  // The pixels have been copied into the vector, so stb's buffer can go.
  stbi_image_free(data);
  return true;
}

// Open water in the day map is blue well above its red.
float land_weight(const Rgb& day) {
  // Blue is compared with the larger of red and a red-green mix, so green land doesn't count as
  // water. An excess of 0.02 or less gives 1 (land), 0.06 gives 0.5 and 0.10 or more gives 0.
  const float blueness = day.b - std::max(day.r, 0.55f * day.g + 0.45f * day.r);
  return std::clamp(1.0f - (blueness - 0.02f) / 0.08f, 0.0f, 1.0f);
}

void append_bytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// Works in two passes, because the coast test reads the land weight of neighbouring pixels,
// including those to the right and below. Returns 2 for a wrong argument count, 1 when a file
// can't be read or written, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: worldmap <day map> <night map> <output jpg>\n");
    return 2;
  }
  Image day, night;
  if (!load(argv[1], day) || !load(argv[2], night)) return 1;

  // Turns degrees into pixel coordinates of one source image. The two maps may differ in size, so
  // each is asked separately. The -0.5 matches sample, where whole numbers are pixel centres.
  const auto to_source = [](const Image& image, double lon, double lat) {
    return std::array<double, 2>{(lon + 180.0) / 360.0 * image.width - 0.5,
                                 (90.0 - lat) / 180.0 * image.height - 0.5};
  };
  std::vector<float> land(static_cast<std::size_t>(MAP_W) * MAP_H);
  std::vector<Rgb> lum(land.size());
  for (int y = 0; y < MAP_H; ++y) {
    const double lat = LAT_TOP - (y + 0.5) / MAP_H * (LAT_TOP - LAT_BOT);
    for (int x = 0; x < MAP_W; ++x) {
      const double lon = (x + 0.5) / MAP_W * 360.0 - 180.0;
      const auto [du, dv] = to_source(day, lon, lat);
      const auto [nu, nv] = to_source(night, lon, lat);
      const Rgb d = day.sample(du, dv);
      const Rgb n = night.sample(nu, nv);
      const std::size_t i = static_cast<std::size_t>(y) * MAP_W + static_cast<std::size_t>(x);
      land[i] = land_weight(d);
      // Day brightness in r, night lights in g (their warm part: the night map's dark land is bluish).
      lum[i] = {0.3f * d.r + 0.59f * d.g + 0.11f * d.b, std::max(0.0f, 0.5f * (n.r + n.g) - 0.6f * n.b),
                0.0f};
    }
  }

  const Rgb ocean{0.018f, 0.026f, 0.036f};
  const Rgb land_dark{0.085f, 0.066f, 0.030f};
  const Rgb land_lit{0.32f, 0.25f, 0.10f};
  const Rgb gold{0.788f, 0.635f, 0.153f};
  const Rgb gold_dim{0.69f, 0.553f, 0.165f};
  const Rgb lights{1.0f, 0.84f, 0.45f};
  std::vector<std::uint8_t> out(land.size() * 3);
  for (int y = 0; y < MAP_H; ++y) {
    const double lat = LAT_TOP - (y + 0.5) / MAP_H * (LAT_TOP - LAT_BOT);
    for (int x = 0; x < MAP_W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * MAP_W + static_cast<std::size_t>(x);
      const float l = land[i];
      // A power below 1 lifts the middle tones: 0.5 becomes 0.57.
      const float shade = std::pow(std::clamp(lum[i].r, 0.0f, 1.0f), 0.8f);
      // Picks a land tone between dark and lit by shade, then blends from ocean to that tone by
      // the land weight, so half-land pixels stay smooth.
      Rgb c{ocean.r + (land_dark.r + (land_lit.r - land_dark.r) * shade - ocean.r) * l,
            ocean.g + (land_dark.g + (land_lit.g - land_dark.g) * shade - ocean.g) * l,
            ocean.b + (land_dark.b + (land_lit.b - land_dark.b) * shade - ocean.b) * l};
      // Coast: where the land weight changes between neighbours.
      float edge = 0.0f;
      for (const auto [dx, dy] : {std::array{1, 0}, std::array{-1, 0}, std::array{0, 1}, std::array{0, -1}}) {
        // Columns wrap around the globe, and MAP_W is added so that x = 0 doesn't give -1. Rows
        // are clamped, so the top and bottom rows compare with themselves there and add no false
        // coast.
        const int nx = (x + dx + MAP_W) % MAP_W;
        const int ny = std::clamp(y + dy, 0, MAP_H - 1);
        edge = std::max(
            edge, std::abs(l - land[static_cast<std::size_t>(ny) * MAP_W + static_cast<std::size_t>(nx)]));
      }
      // A step of 0.25 in land weight blends in 0.4 * 0.7 = 28% gold; from 0.625 upward the blend
      // stays at 70%, so the ground still shows through.
      const float coast = std::clamp(edge * 1.6f, 0.0f, 1.0f) * 0.7f;
      c = {c.r + (gold_dim.r - c.r) * coast, c.g + (gold_dim.g - c.g) * coast,
           c.b + (gold_dim.b - c.b) * coast};
      // Graticule every 15°, one pixel wide.
      const double lon = (x + 0.5) / MAP_W * 360.0 - 180.0;
      const double px_deg_x = 360.0 / MAP_W;
      const double px_deg_y = (LAT_TOP - LAT_BOT) / MAP_H;
      const bool on_meridian = std::abs(std::remainder(lon, GRID_DEG)) < 0.5 * px_deg_x;
      const bool on_parallel = std::abs(std::remainder(lat, GRID_DEG)) < 0.5 * px_deg_y;
      // One test for both directions, so a crossing is tinted once and doesn't stand out as a
      // brighter dot.
      if (on_meridian || on_parallel) {
        const float k = 0.13f;
        c = {c.r + (gold.r - c.r) * k, c.g + (gold.g - c.g) * k, c.b + (gold.b - c.b) * k};
      }
      // City lights in gold, on land only.
      const float glow = std::clamp(lum[i].g * 2.2f, 0.0f, 1.0f) * l;
      // Light is added instead of blended, so a channel can pass 1; the clamp before the byte
      // conversion cuts it off.
      c = {c.r + lights.r * glow * 0.9f, c.g + lights.g * glow * 0.9f, c.b + lights.b * glow * 0.9f};
      out[i * 3 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
      out[i * 3 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
      out[i * 3 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
    }
  }
  std::string bytes;
  stbi_write_jpg_to_func(append_bytes, &bytes, MAP_W, MAP_H, 3, out.data(), JPEG_QUALITY);
  const std::filesystem::path target(argv[3]);
  std::error_code ignored;
  // The result is ignored on purpose: a bare file name has an empty parent path, and a folder that
  // couldn't be made shows up as a failed write just below.
  std::filesystem::create_directories(target.parent_path(), ignored);
  const quarn::Result written = quarn::write_file_atomic(target, bytes);
  if (!written.ok) {
    fmt::print(stderr, "worldmap: cannot write {}: {}\n", target.string(), written.error);
    return 1;
  }
  return 0;
}
