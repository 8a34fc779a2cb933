// The flag shader on the GL canvas renderer: a flat image rendered at fixed uniform values gives, row by
// row, the colour the flag formula gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "menu/flag_shader.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/texture_rect.h"
#include "support/golden_image.h"

namespace quarn {
namespace {

// Works out the flag's colour in double precision and compares a GL rendering with it, row by row.
// The test first draws the control into a recording canvas to check the uniforms it passes on,
// then renders the same control offscreen. The formula depends on height and not on the column, so
// one pixel per row is enough.
double hermite(double a, double b, double x) {
  // The clamp keeps the result at 0 below a and 1 above b; from 0 to 0.12, x = 0.06 gives 0.5. a
  // and b must differ.
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// tv scales each term that uses time, so at tv = 0 the time has no effect.
struct Uniforms {
  double saturation, dim, tv, time;
};

// The flag formula for one pixel of a flat image of colour `rgb` at image height v.
std::array<double, 3> flag_colour(std::array<double, 3> rgb, double v, const Uniforms& u) {
  const double luma = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
  // Lifts black to 0.08 and lowers white to 0.96.
  const double grey = 0.88 * luma + 0.08;
  const double t = u.time;
  const double s = 0.5 + 0.5 * std::sin(560.0 * v + 70.0 * t);
  const double c1 = 0.5 + 0.5 * std::sin(46.0 * v + 9.0 * t);
  const double c2 = 0.5 + 0.5 * std::sin(84.0 * v - 13.0 * t);
  // The two weights add up to 1, so the mix stays within 0 to 1 before its edges are cut at 0.48
  // and 0.86.
  const double w = hermite(0.48, 0.86, 0.62 * c1 + 0.38 * c2);
  // A bright band moves down the image and starts again at the top; at time 0.35 its centre is at
  // 0.0455, and the second band's at 0.4755.
  const double first = 1.0 - hermite(0.0, 0.12, std::abs(v - std::fmod(0.13 * t, 1.0)));
  const double second = 1.0 - hermite(0.0, 0.055, std::abs(v - std::fmod(0.13 * t + 0.43, 1.0)));
  const std::array<double, 3> lift{0.055, 0.05, 0.035};
  const std::array<double, 3> band{0.95, 0.86, 0.62};
  const double fringe = std::sin(180.0 * v + 12.0 * t);
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) {
    // Each step works on the last one's result, so their order matters. With the test's values red
    // goes from 0.784 to about 0.692 here, then to about 0.587 after dim.
    double c = grey + (rgb[i] - grey) * u.saturation;
    c *= 1.0 - 0.38 * u.dim;
    c *= 1.0 - u.tv * (0.11 + 0.15 * s + 0.11 * w);
    // A blend from c towards 1.45 * c + lift, by at most 0.68.
    c += (1.45 * c + lift[i] - c) * u.tv * 0.68 * w;
    c += u.tv * (0.22 * first + 0.12 * second) * band[i];
    if (i == 0) c += u.tv * 0.012 * fringe;
    if (i == 2) c -= u.tv * 0.010 * fringe;
    out[i] = std::clamp(c, 0.0, 1.0);
  }
  return out;
}

TEST(FlagShader, AHalfRendersTheFormula) {
  constexpr int kW = 32;
  constexpr int kH = 240;
  const std::array<std::uint8_t, 4> flat{200, 120, 60, 255};
  std::vector<std::uint8_t> pixels;
  // All 16 pixels are alike, so stretching 4 x 4 to the control's size cannot change the colour.
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), flat.begin(), flat.end());
  auto root = std::make_unique<TextureRect>("Flag");
  root->set_anchors_preset(AnchorPreset::full_rect);
  root->set_texture(CanvasTexture::from_rgba(4, 4, pixels));
  auto material = std::make_shared<CanvasShaderMaterial>(std::string(FLAG_SHADER));
  root->set_material(material);
  // No value is 0 or 1, so each uniform has a visible part in the result.
  const Uniforms u{0.6, 0.4, 0.8, 0.35};
  root->set_shader_param("saturation", static_cast<float>(u.saturation));
  root->set_shader_param("dim", static_cast<float>(u.dim));
  root->set_shader_param("tv", static_cast<float>(u.tv));
  root->set_shader_param("tv_time", static_cast<float>(u.time));

  // The recording keeps the uniform values of the moment it was drawn.
  RecordingCanvas canvas;
  root->set_rect({{0.0f, 0.0f}, {static_cast<float>(kW), static_cast<float>(kH)}});
  root->draw(canvas);
  ASSERT_EQ(canvas.commands().size(), 1u);
  EXPECT_EQ(canvas.commands()[0].material, material);
  EXPECT_EQ(canvas.commands()[0].uniforms,
            (ShaderUniforms{{"saturation", 0.6f}, {"dim", 0.4f}, {"tv", 0.8f}, {"tv_time", 0.35f}}));

  std::string error;
  const auto image = testing_ui::render_ui(*root, {kW, kH}, &error);
  // The recording checks above have already run on a machine without GL.
  if (!image) GTEST_SKIP() << "no offscreen GL: " << error;
  const std::array<double, 3> rgb{200 / 255.0, 120 / 255.0, 60 / 255.0};
  for (int y = 0; y < kH; ++y) {
    // Takes the middle of the pixel, where the shader is evaluated: row 0 is v = 0.5 / 240.
    const double v = (y + 0.5) / kH;
    const std::array<double, 3> want = flag_colour(rgb, v, u);
    const glm::u8vec4 got = image->pixel(kW / 2, y);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(got[i], want[static_cast<std::size_t>(i)] * 255.0, 3.0) << "row " << y << " channel " << i;
    }
  }
}

}  // namespace
}  // namespace quarn
