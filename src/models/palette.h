#pragma once

#include <glm/vec4.hpp>

namespace quarn {

// Surface classes, carried in the alpha of every model vertex colour; the unit shader reads them.
inline constexpr float CLASS_PAINT = 0.05f;
inline constexpr float CLASS_RUBBER = 0.33f;
inline constexpr float CLASS_METAL = 0.6f;
inline constexpr float CLASS_GLASS = 0.85f;
inline constexpr float CLASS_LAMP = 0.98f;

// The colour's three channels with a surface class.
glm::vec4 paint(const glm::vec4& colour);
glm::vec4 rubber(const glm::vec4& colour);
glm::vec4 metal(const glm::vec4& colour);
glm::vec4 glass(const glm::vec4& colour);
glm::vec4 light(const glm::vec4& colour);

// The colour slots of one model, made from its base colour by `_pal`.
struct Palette {
  glm::vec4 base;
  glm::vec4 dk;
  glm::vec4 lt;
  glm::vec4 gr;
  glm::vec4 rubber;
  glm::vec4 track;
  glm::vec4 metal;
  glm::vec4 gun;
  glm::vec4 dark;
  glm::vec4 glass;
  glm::vec4 light;
  glm::vec4 red;
  glm::vec4 tarp;
};

// A 24-bit 0xRRGGBB colour, high byte first, alpha 1; only the low 24 bits count.
glm::vec4 _hex(int rgb);
Palette _pal(const glm::vec4& base);
// Two colours mixed by t, keeping the class of `a`: no vertex carries an alpha between two classes.
glm::vec4 mix_keeping_class(const glm::vec4& a, const glm::vec4& b, float t);

}  // namespace quarn
