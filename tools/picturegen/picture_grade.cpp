/*
 * Works on finished pixels: grade_picture() recolours an image in place and halve() returns a
 * smaller copy. A supersampled render is halved first and graded afterwards, so the grade runs on
 * a quarter of the pixels.
 */
#include "picture_grade.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace quarn::pictures {

namespace {

const glm::vec3 SHADOW_TINT{0.86f, 0.96f, 1.12f};
const glm::vec3 HIGHLIGHT_TINT{1.06f, 1.0f, 0.86f};
const glm::vec3 BLACK_LIFT{0.014f, 0.018f, 0.024f};

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void grade_picture(RgbaImage& image, float amount, float vignette, float gamma) {
  const float cx = static_cast<float>(image.width()) * 0.5f;
  const float cy = static_cast<float>(image.height()) * 0.5f;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const glm::u8vec4 pixel = image.pixel(x, y);
      // The gamma applies even when `amount` is 0, because the blend below starts from this
      // colour.
      glm::vec3 c = glm::pow(glm::vec3(pixel) / 255.0f, glm::vec3(gamma));
      const float luma = glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f));
      const glm::vec3 tint = glm::mix(SHADOW_TINT, HIGHLIGHT_TINT, smooth(0.08f, 0.7f, luma));
      glm::vec3 graded = glm::clamp(c * tint, 0.0f, 1.0f);
      // Moves each channel 35 percent of the way to a smoothstep curve: 0.25 drops to about 0.22,
      // while 0, 0.5 and 1 stay put.
      for (int i = 0; i < 3; ++i) graded[i] += 0.35f * (smooth(0.0f, 1.0f, graded[i]) - graded[i]);
      // Black rises to the lift colour and white stays at 1.
      graded = BLACK_LIFT + graded * (1.0f - BLACK_LIFT);
      c = glm::mix(c, graded, amount);
      const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
      // The squared distance is halved so that it reaches 1 in the corners; the middle of an edge
      // gets about 0.38 of the vignette.
      c *= 1.0f - vignette * std::pow(std::clamp((dx * dx + dy * dy) * 0.5f, 0.0f, 1.0f), 1.4f);
      const glm::vec3 out = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
      image.set_pixel(x, y,
                      {static_cast<std::uint8_t>(out.r), static_cast<std::uint8_t>(out.g),
                       static_cast<std::uint8_t>(out.b), 255});
    }
  }
}

RgbaImage halve(const RgbaImage& image) {
  RgbaImage half(image.width() / 2, image.height() / 2);
  for (int y = 0; y < half.height(); ++y) {
    for (int x = 0; x < half.width(); ++x) {
      // Summed in 32 bits, as four bytes can exceed 255; the 2 added below rounds to nearest. An
      // odd last row or column is dropped.
      glm::uvec4 sum(0);
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) sum += glm::uvec4(image.pixel(2 * x + dx, 2 * y + dy));
      }
      half.set_pixel(x, y, glm::u8vec4((sum + 2u) / 4u));
    }
  }
  return half;
}

}  // namespace quarn::pictures
