/*
 * Builds a model's whole colour set from one base colour and marks each colour with its surface
 * class in the alpha channel. Every palette slot goes through a class function last, so whatever
 * alpha the darkening, lightening or mixing leaves behind is overwritten.
 */
#include "models/palette.h"

#include "geom/mesh_builder.h"

namespace quarn {

namespace {

glm::vec4 classed(const glm::vec4& colour, float surface_class) { return {colour.r, colour.g, colour.b, surface_class}; }

}  // namespace

glm::vec4 paint(const glm::vec4& colour) { return classed(colour, CLASS_PAINT); }
glm::vec4 rubber(const glm::vec4& colour) { return classed(colour, CLASS_RUBBER); }
glm::vec4 metal(const glm::vec4& colour) { return classed(colour, CLASS_METAL); }
glm::vec4 glass(const glm::vec4& colour) { return classed(colour, CLASS_GLASS); }
glm::vec4 light(const glm::vec4& colour) { return classed(colour, CLASS_LAMP); }

glm::vec4 _hex(int rgb) {
  // Moves one byte down and scales it to 0..1: 0x336699 gives 51, 102 and 153, so 0.2, 0.4 and
  // 0.6.
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

glm::vec4 mix_keeping_class(const glm::vec4& a, const glm::vec4& b, float t) {
  // The blend mixes alpha as well: class 0.05 towards alpha 1 at t 0.35 would give about 0.38,
  // near rubber's 0.33, so the alpha of `a` is put back.
  const glm::vec4 mixed = a + (b - a) * t;
  return classed(mixed, a.a);
}

Palette _pal(const glm::vec4& base) {
  Palette p;
  p.base = paint(base);
  p.dk = paint(darkened(base, 0.3f));
  p.lt = paint(lightened(base, 0.16f));
  p.gr = paint(mix_keeping_class(darkened(base, 0.12f), {0.38f, 0.40f, 0.33f, 1.0f}, 0.35f));
  p.rubber = rubber({0.085f, 0.09f, 0.095f, 1.0f});
  p.track = rubber({0.13f, 0.135f, 0.13f, 1.0f});
  p.metal = metal({0.25f, 0.27f, 0.26f, 1.0f});
  p.gun = metal({0.30f, 0.32f, 0.31f, 1.0f});
  p.dark = rubber({0.075f, 0.08f, 0.082f, 1.0f});
  p.glass = glass({0.34f, 0.52f, 0.64f, 1.0f});
  p.light = light({1.0f, 0.86f, 0.62f, 1.0f});
  p.red = light({1.0f, 0.18f, 0.10f, 1.0f});
  p.tarp = paint({0.46f, 0.44f, 0.32f, 1.0f});
  return p;
}

}  // namespace quarn
