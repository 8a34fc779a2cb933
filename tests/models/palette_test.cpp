/*
 * Checks a palette built from one base colour, where alpha holds a surface class and the other
 * paint shades follow from the base by fixed factors that the expected values repeat by hand.
 */
#include <gtest/gtest.h>

#include "models/palette.h"

namespace quarn {
namespace {

// Alpha goes through the same check as red, green and blue, so an expected colour has to name its
// class as well as its shade.
void expect_colour(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 5e-4f) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

TEST(Palette, SlotsCarryTheirSurfaceClasses) {
  const Palette P = _pal(_hex(0x5a6a48));
  const struct {
    const char* slot;
    glm::vec4 colour;
    float surface_class;
  } slots[] = {
      {"base", P.base, CLASS_PAINT},     {"dk", P.dk, CLASS_PAINT},         {"lt", P.lt, CLASS_PAINT},
      {"gr", P.gr, CLASS_PAINT},         {"rubber", P.rubber, CLASS_RUBBER}, {"track", P.track, CLASS_RUBBER},
      {"metal", P.metal, CLASS_METAL},   {"gun", P.gun, CLASS_METAL},       {"dark", P.dark, CLASS_RUBBER},
      {"glass", P.glass, CLASS_GLASS},   {"light", P.light, CLASS_LAMP},    {"red", P.red, CLASS_LAMP},
      {"tarp", P.tarp, CLASS_PAINT},
  };
  for (const auto& slot : slots) EXPECT_FLOAT_EQ(slot.colour.a, slot.surface_class) << slot.slot;
}

TEST(Palette, DerivedSlotsOfTheDefaultColour) {
  // 5925448 is 0x5a6a48 in decimal, hence the bytes 90, 106 and 72 below; dk is 0.7 of the base,
  // as in 0.353 * 0.7 = 0.247.
  const Palette P = _pal(_hex(5925448));
  expect_colour(P.base, {90.0f / 255.0f, 106.0f / 255.0f, 72.0f / 255.0f, CLASS_PAINT});
  expect_colour(P.dk, {0.247f, 0.291f, 0.198f, CLASS_PAINT});
  expect_colour(P.lt, {0.353f + 0.647f * 0.16f, 0.416f + 0.584f * 0.16f, 0.282f + 0.718f * 0.16f, CLASS_PAINT}, 2e-3f);
  // Darkened by 0.12, then 35 % of the way to (0.38, 0.40, 0.33), still plain paint.
  expect_colour(P.gr, {0.353f * 0.88f * 0.65f + 0.38f * 0.35f, 0.416f * 0.88f * 0.65f + 0.40f * 0.35f,
                       0.282f * 0.88f * 0.65f + 0.33f * 0.35f, CLASS_PAINT},
                2e-3f);
}

TEST(Palette, HexTakesTheLow24Bits) {
  expect_colour(_hex(0xff8000), {1.0f, 128.0f / 255.0f, 0.0f, 1.0f});
  // The top byte 0x7f is dropped and not read as alpha, which stays 1.0.
  expect_colour(_hex(0x7f000000 | 0xff8000), _hex(0xff8000));
}

// A mix never leaves an alpha between two classes.
TEST(Palette, MixKeepsTheFirstColoursClass) {
  const glm::vec4 mixed = mix_keeping_class(paint({0, 0, 0, 1}), glass({1, 1, 1, 1}), 0.5f);
  expect_colour(mixed, {0.5f, 0.5f, 0.5f, CLASS_PAINT});
}

}  // namespace
}  // namespace quarn
