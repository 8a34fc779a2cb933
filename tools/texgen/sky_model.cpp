/*
 * Computes the light a procedural sky sends from a direction and fills equirectangular images with
 * it. A look is read from a style row with its colours still sRGB-encoded; sky_panorama makes them
 * linear once, on a copy, and then calls sky_radiance for each pixel. sky_radiance lays gradient,
 * haze, glow, stars, sun and clouds down in that order, so a later layer covers or tints the
 * earlier ones. Nothing is kept between calls.
 */
#include "sky_model.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <variant>

namespace quarn {

namespace {

// floor() of a value well inside the int range, without a call into the maths library.
float floor_of(float x) {
  // The cast cuts toward zero, so a negative fraction comes out too high: -1.5 gives -1, which is
  // above x, and the correction below makes it -2.
  const auto whole = static_cast<float>(static_cast<int>(x));
  return whole > x ? whole - 1.0f : whole;
}
glm::vec2 floor_of(glm::vec2 v) {
  return {floor_of(v.x), floor_of(v.y)};
}
glm::vec3 floor_of(glm::vec3 v) {
  return {floor_of(v.x), floor_of(v.y), floor_of(v.z)};
}
float fract(float x) {
  return x - floor_of(x);
}
glm::vec2 fract(glm::vec2 v) {
  return v - floor_of(v);
}
glm::vec3 fract(glm::vec3 v) {
  return v - floor_of(v);
}

float sky_hash(glm::vec2 p) {
  p = fract(p * glm::vec2(0.1031f, 0.1030f));
  p += glm::dot(p, glm::vec2(p.y, p.x) + 33.33f);
  return fract((p.x + p.y) * p.x);
}

float sky_hash3(glm::vec3 p) {
  p = fract(p * 0.1031f);
  p += glm::dot(p, glm::vec3(p.z, p.y, p.x) + 31.32f);
  return fract((p.x + p.y) * p.z);
}

// Blends the hashes of the four lattice corners around p. The weights f * f * (3 - 2f) have zero
// slope at 0 and 1, so neighbouring cells meet without a crease.
float sky_noise(glm::vec2 p) {
  const glm::vec2 i = floor_of(p);
  const glm::vec2 f = p - i;
  const glm::vec2 u = f * f * (3.0f - 2.0f * f);
  const float a = sky_hash(i);
  const float b = sky_hash(i + glm::vec2(1.0f, 0.0f));
  const float c = sky_hash(i + glm::vec2(0.0f, 1.0f));
  const float d = sky_hash(i + glm::vec2(1.0f, 1.0f));
  return glm::mix(glm::mix(a, b, u.x), glm::mix(c, d, u.x), u.y);
}

float sky_fbm(glm::vec2 p) {
  // Turns by about 37 degrees and doubles the scale, so that the lattices of the octaves don't
  // line up into a visible grid.
  const glm::mat2 turn(1.6f, 1.2f, -1.2f, 1.6f);
  float sum = 0.0f;
  float amp = 0.5f;
  for (int i = 0; i < 5; ++i) {
    sum += amp * sky_noise(p);
    p = turn * p + glm::vec2(17.1f, 9.3f);
    amp *= 0.5f;
  }
  // 0.96875 is the sum of the five weights, from 0.5 down to 0.03125, so the result keeps the
  // range of a single sky_noise call.
  return sum / 0.96875f;
}

// Returns the cloud cover in x and how brightly the cloud is lit in y.
glm::vec2 sky_clouds(const SkyLook& look, const glm::vec3& d, glm::vec2 toward_sun) {
  // Projects the direction onto a flat layer overhead. The 0.1 limits the stretch near the
  // horizon; the caller passes only d.y > 0, so the divisor can't reach zero.
  const glm::vec2 plane = glm::vec2(d.x, d.z) / (d.y + 0.1f);
  const float feature = 2.6f / std::max(look.cloud_scale, 0.2f);
  const glm::vec2 p = plane * feature;
  const float base = sky_fbm(p);
  const float fine = sky_fbm(p * 2.7f);
  const float density = base * 0.78f + fine * 0.22f;
  // More cover lowers the threshold: cloud_cover 0.5 gives 0.5, so cloud begins at density 0.44
  // and is full at 0.72.
  const float threshold = 1.0f - glm::clamp(look.cloud_cover, 0.0f, 1.0f);
  const float cover = glm::smoothstep(threshold - 0.06f, threshold + 0.22f, density);
  // The density a short step toward the sun. Reusing fine makes it cancel out of density - behind,
  // so only the broad shapes shade each other. Where the cloud is 0.1 thinner toward the sun, lit
  // becomes 0.55 + 0.4 = 0.95.
  const float behind = sky_fbm(p + toward_sun * 0.22f) * 0.78f + fine * 0.22f;
  float lit = glm::clamp(0.55f + (density - behind) * 4.0f, 0.0f, 1.0f);
  lit = glm::clamp((lit - 0.5f) * look.cloud_contrast + 0.5f, 0.0f, 1.0f);
  return {cover * glm::smoothstep(0.0f, 0.16f, d.y), lit};
}

// A missing key and a value of another type both give the fallback.
glm::vec3 color_of(const StyleRow& row, const char* key, glm::vec3 fallback) {
  const auto found = row.find(key);
  const auto* value = found == row.end() ? nullptr : std::get_if<glm::dvec3>(&found->second);
  return value ? glm::vec3(*value) : fallback;
}

// Style colours are sRGB-encoded; the sky works in linear light, as the shader does.
glm::vec3 linear(const glm::vec3& c) {
  return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

float number_of(const StyleRow& row, const char* key, float fallback) {
  const auto found = row.find(key);
  const auto* value = found == row.end() ? nullptr : std::get_if<double>(&found->second);
  return value ? static_cast<float>(*value) : fallback;
}

// The direction toward a light turned by Euler angles in degrees, z then x then y: its own +z axis.
glm::vec3 toward_light(const glm::vec3& degrees) {
  // Turning about z leaves the +z axis in place, so degrees.z has no effect. (-45, 0, 0) gives (0,
  // 0.707, 0.707): a negative x angle lifts the light above the horizon.
  const glm::vec3 r = glm::radians(degrees);
  const glm::vec3 after_x(0.0f, -std::sin(r.x), std::cos(r.x));
  return glm::normalize(glm::vec3(std::sin(r.y) * after_x.z, after_x.y, std::cos(r.y) * after_x.z));
}

}  // namespace

SkyLook SkyLook::of(const StyleRow& row) {
  // Each read passes the field's default as its fallback, so a row needs to hold only what
  // differs. The colours stay encoded here.
  SkyLook look;
  look.zenith = color_of(row, "sky_zenith", look.zenith);
  look.horizon = color_of(row, "sky_horizon", look.horizon);
  look.ground = color_of(row, "sky_ground", look.ground);
  look.sun_tint = color_of(row, "sun_tint", look.sun_tint);
  look.cloud_lit = color_of(row, "cloud_lit", look.cloud_lit);
  look.cloud_dark = color_of(row, "cloud_dark", look.cloud_dark);
  look.cloud_cover = number_of(row, "cloud_cover", look.cloud_cover);
  look.cloud_scale = number_of(row, "cloud_scale", look.cloud_scale);
  look.haze = number_of(row, "sky_haze", look.haze);
  look.sun_disk = number_of(row, "sun_disk", look.sun_disk);
  look.night = number_of(row, "night", look.night);
  look.city_glow = color_of(row, "sky_glow_color", look.city_glow);
  look.city_glow_strength = number_of(row, "sky_glow_strength", look.city_glow_strength);
  look.stars = number_of(row, "stars", look.stars);
  look.cloud_contrast = number_of(row, "cloud_contrast", look.cloud_contrast);
  look.sun_dir = toward_light(color_of(row, "sun_rot", glm::vec3(-45.0f, 0.0f, 0.0f)));
  return look;
}

glm::vec3 sky_radiance(const SkyLook& look, const glm::vec3& direction) {
  const glm::vec3 d = glm::normalize(direction);
  const glm::vec3 sun = glm::normalize(look.sun_dir);
  const float h = d.y;
  const float mu = glm::dot(d, sun);
  const float day = 1.0f - glm::clamp(look.night, 0.0f, 1.0f);

  // The power spends much of the gradient close to the horizon: h = 0.1 gives 0.28, and its
  // smoothstep is 0.19 of the way to the zenith. The clamp keeps the base from going negative.
  const float up = glm::clamp(h, 0.0f, 1.0f);
  glm::vec3 color = glm::mix(look.horizon, look.zenith, glm::smoothstep(0.0f, 1.0f, std::pow(up, 0.55f)));
  color = glm::mix(color, look.ground, glm::smoothstep(0.0f, 0.12f, -h));
  const float haze = glm::clamp(look.haze * 3.2f * std::exp(-std::abs(h) * 10.0f), 0.0f, 1.0f);
  color = glm::mix(color, glm::mix(look.horizon, look.sun_tint * 0.85f, 0.25f), haze);
  // Without this floor the even power below would also glow on the side opposite the sun.
  const float toward = std::max(mu, 0.0f);
  color += look.sun_tint * (std::pow(toward, 5.0f) * 0.32f + std::pow(toward, 24.0f) * 0.35f) *
           (1.0f - 0.6f * up) * (0.25f + 0.75f * day);

  const float glow_band = std::exp(-std::max(h, 0.0f) * 9.0f) * glm::smoothstep(-0.05f, 0.0f, h);
  color += look.city_glow * look.city_glow_strength * glow_band * 0.1f;

  const float stars_shown = look.stars * glm::clamp(look.night, 0.0f, 1.0f) * glm::smoothstep(0.03f, 0.3f, h);
  if (stars_shown > 0.0f) {
    // Bigger cells than the shader's: a panorama texel is wider than a screen pixel.
    const glm::vec3 q = d * 140.0f;
    const glm::vec3 cell = floor_of(q);
    const float pick = sky_hash3(cell);
    // About one cell in twenty holds a star. Its centre stays in the middle half of the cell, and
    // fractions of different multiples of pick give its size, tint and brightness without further
    // hashing.
    if (pick > 0.95f) {
      const glm::vec3 centre =
          cell + 0.25f +
          0.5f * glm::vec3(sky_hash3(cell + 1.7f), sky_hash3(cell + 3.1f), sky_hash3(cell + 5.3f));
      const float r = glm::length(q - centre);
      const float size = 0.18f + 0.22f * fract(pick * 57.0f);
      const glm::vec3 tint =
          glm::mix(glm::vec3(0.75f, 0.85f, 1.0f), glm::vec3(1.0f, 0.9f, 0.75f), fract(pick * 91.0f));
      // With its edges reversed, smoothstep is 1 at the centre and 0 from r = size outward. The
      // sixth power keeps bright stars rare: a fraction of 0.5 adds only 0.08 to the base of 1.5.
      color += tint * glm::smoothstep(size, 0.0f, r) * (1.5f + 5.0f * std::pow(fract(pick * 31.0f), 6.0f)) *
               stars_shown;
    }
    const glm::vec3 band_axis = glm::normalize(glm::vec3(0.38f, 0.52f, -0.76f));
    // A soft band along the great circle at right angles to band_axis, down to 1/e where the dot
    // product is 0.2.
    const float band = std::exp(-std::pow(glm::dot(d, band_axis) / 0.2f, 2.0f));
    const float dust = sky_fbm(glm::vec2(d.x, d.z) * 5.0f + d.y * 3.0f);
    color += glm::vec3(0.05f, 0.055f, 0.075f) * band * glm::smoothstep(0.35f, 0.8f, dust) * stars_shown;
  }

  const float above = glm::smoothstep(-0.03f, 0.02f, h);
  const float radius = 0.0075f * look.sun_disk;
  const glm::vec2 flat(sun.x, sun.z);
  // A sun straight overhead has no horizontal direction, and normalising a zero vector would give
  // NaN, so a fixed one stands in.
  const glm::vec2 toward_sun = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec2(1.0f, 0.0f);
  const glm::vec2 cloud = h > 0.0f ? sky_clouds(look, d, toward_sun) : glm::vec2(0.0f);
  if (look.sun_disk > 0.0f) {
    // A panorama texel is about a third of a degree: the disk keeps at least two of them.
    const float disk_radius = std::max(radius, 0.009f);
    // Cosines fall as angles grow, so the edge of the disk is the lower bound and the disk is full
    // inside 82% of its radius.
    const float disk = glm::smoothstep(std::cos(disk_radius), std::cos(disk_radius * 0.82f), mu);
    const float halo =
        std::pow(toward, 900.0f / std::max(look.sun_disk, 0.2f)) * 3.0f + std::pow(toward, 120.0f) * 0.4f;
    const glm::vec3 light = look.sun_tint * glm::mix(3.5f, 40.0f, day);
    color += (light * disk * (1.0f - cloud.x * 0.92f) + look.sun_tint * halo * (0.3f + 0.7f * day)) * above;
  }
  if (cloud.x > 0.001f) {
    const float facing = 0.45f + 0.55f * (0.5f + 0.5f * mu);
    // Squaring the lit value darkens the middle tones: 0.5 takes only a quarter of the lit colour.
    glm::vec3 cloud_color = glm::mix(look.cloud_dark, look.cloud_lit * facing, cloud.y * cloud.y);
    cloud_color +=
        look.sun_tint * std::pow(toward, 10.0f) * 0.9f * (1.0f - cloud.x * 0.5f) * (0.3f + 0.7f * day);
    cloud_color += look.city_glow * look.city_glow_strength * 0.08f * (1.0f - up);
    // Uses the haze of the gradient again, so that low clouds melt into the sky behind them.
    cloud_color = glm::mix(cloud_color, color, haze * 0.8f);
    color = glm::mix(color, cloud_color, cloud.x);
  }
  return glm::max(color, glm::vec3(0.0f));
}

std::vector<float> sky_panorama(const SkyLook& encoded, int width, int height) {
  // A copy, because sky_radiance needs linear colours while the caller's look stays encoded.
  // Converting twice would darken the sky.
  SkyLook look = encoded;
  for (glm::vec3* c : {&look.zenith, &look.horizon, &look.ground, &look.sun_tint, &look.cloud_lit,
                       &look.cloud_dark, &look.city_glow}) {
    *c = linear(*c);
  }
  std::vector<float> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const float pi = glm::pi<float>();
  for (int j = 0; j < height; ++j) {
    const float theta = (static_cast<float>(j) + 0.5f) / static_cast<float>(height) * pi;
    for (int i = 0; i < width; ++i) {
      // phi runs from -pi to pi and is 0 at the middle of the image, where d points along -z; a
      // quarter turn to the right gives +x.
      const float phi = ((static_cast<float>(i) + 0.5f) / static_cast<float>(width) - 0.5f) * 2.0f * pi;
      const glm::vec3 d(std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi));
      const glm::vec3 c = sky_radiance(look, d);
      float* p =
          &rgb[(static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)) *
               3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return rgb;
}

}  // namespace quarn
