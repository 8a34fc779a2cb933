// The packing of six cube faces into the city reflection image, read back the way the building shaders
// read it: solid faces land where their directions point, a face's own pattern keeps its orientation, a
// smooth sky stays smooth across the face edges, and faces that are no cube are refused.

#include "cube_panorama.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <numbers>

namespace quarn::reflection {
namespace {

constexpr int kFace = 32;
constexpr int kWidth = 256;
constexpr int kHeight = 128;

// The shaders' lookup (city_reflection.glsl): u = atan(x, -z) / 2pi + 0.5, v = acos(y) / pi.
glm::dvec2 shader_uv(glm::dvec3 d) {
  d = glm::normalize(d);
  return {std::atan2(d.x, -d.z) / (2.0 * std::numbers::pi) + 0.5,
          std::acos(std::clamp(d.y, -1.0, 1.0)) / std::numbers::pi};
}

glm::u8vec4 looked_up(const RgbaImage& panorama, const glm::dvec3& d) {
  const glm::dvec2 uv = shader_uv(d);
  const int x = std::clamp(static_cast<int>(uv.x * panorama.width()), 0, panorama.width() - 1);
  const int y = std::clamp(static_cast<int>(uv.y * panorama.height()), 0, panorama.height() - 1);
  return panorama.pixel(x, y);
}

// The direction through the centre of a face's texel.
glm::dvec3 texel_direction(int face, int x, int y) {
  const CubeFace& f = CUBE_FACES[static_cast<std::size_t>(face)];
  const double a = 2.0 * (x + 0.5) / kFace - 1.0;
  const double b = 1.0 - 2.0 * (y + 0.5) / kFace;
  return glm::normalize(f.forward + a * f.right() + b * f.up);
}

// A cube whose every texel shows a colour of its line of sight.
template <class Paint>
CubePictures painted_cube(Paint paint) {
  CubePictures faces;
  for (int face = 0; face < 6; ++face) {
    faces[static_cast<std::size_t>(face)] = RgbaImage(kFace, kFace);
    for (int y = 0; y < kFace; ++y) {
      for (int x = 0; x < kFace; ++x) faces[static_cast<std::size_t>(face)].set_pixel(x, y, paint(face, x, y));
    }
  }
  return faces;
}

const glm::u8vec4 kFaceColours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                     {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};

TEST(CubePanorama, SolidFacesLandWhereTheirDirectionsPoint) {
  const CubePictures faces = painted_cube([](int face, int, int) { return kFaceColours[face]; });
  const auto panorama = pack_panorama(faces, kWidth, kHeight);
  ASSERT_TRUE(panorama);
  EXPECT_EQ(panorama->width(), kWidth);
  EXPECT_EQ(panorama->height(), kHeight);
  struct Case {
    glm::dvec3 direction;
    int face;
  };
  // Straight along each axis, and well inside a face off its axis.
  for (const Case c : {Case{{1, 0, 0}, 0}, Case{{-1, 0, 0}, 1}, Case{{0, 1, 0}, 2}, Case{{0, -1, 0}, 3},
                       Case{{0, 0, 1}, 4}, Case{{0, 0, -1}, 5}, Case{{0.9, 0.4, -0.3}, 0}, Case{{-0.2, 0.3, -0.8}, 5},
                       Case{{0.3, -0.9, 0.2}, 3}, Case{{-0.4, 0.2, 0.85}, 4}}) {
    EXPECT_EQ(looked_up(*panorama, c.direction), kFaceColours[c.face])
        << c.direction.x << " " << c.direction.y << " " << c.direction.z;
  }
  // The first row looks straight up, the last straight down.
  for (int x = 0; x < kWidth; x += 17) {
    EXPECT_EQ(panorama->pixel(x, 0), kFaceColours[2]) << x;
    EXPECT_EQ(panorama->pixel(x, kHeight - 1), kFaceColours[3]) << x;
  }
}

TEST(CubePanorama, AFaceKeepsItsOrientation) {
  // Red grows to the right of each picture, green down it: a mirrored or turned face reads other values.
  const CubePictures faces = painted_cube([](int, int x, int y) {
    return glm::u8vec4(static_cast<std::uint8_t>(x * 255 / (kFace - 1)), static_cast<std::uint8_t>(y * 255 / (kFace - 1)),
                       0, 255);
  });
  const auto panorama = pack_panorama(faces, kWidth, kHeight);
  ASSERT_TRUE(panorama);
  struct Case {
    glm::dvec3 direction;
    double right;  // 0 at the picture's left edge, 1 at its right
    double down;   // 0 at its top, 1 at its bottom
  };
  // +X looks along x with +z to its right; +Y looks up with +x to its right and +z at its top; -Z looks
  // along -z with +x to its right; -Y looks down with -x to its right and +z at its top.
  for (const Case c : {Case{{1, 0.5, 0.5}, 0.75, 0.25}, Case{{0.5, 1, 0.5}, 0.75, 0.25},
                       Case{{0.5, -0.5, -1}, 0.75, 0.75}, Case{{0.5, -1, -0.5}, 0.25, 0.75},
                       Case{{-1, 0.5, 0.5}, 0.25, 0.25}, Case{{-0.5, -0.5, 1}, 0.75, 0.75}}) {
    const glm::u8vec4 seen = looked_up(*panorama, c.direction);
    EXPECT_NEAR(seen.r, c.right * 255.0, 10.0) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    EXPECT_NEAR(seen.g, c.down * 255.0, 10.0) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
  }
}

TEST(CubePanorama, ASmoothSkyStaysSmoothAcrossTheFaceEdges) {
  // Each channel a smooth function of the line of sight; every pixel of the image must read the value
  // of its own direction, those beside the face edges and the seam behind included.
  const auto sky = [](const glm::dvec3& d) {
    return glm::dvec3(127.5 * (1.0 + d.x), 127.5 * (1.0 + d.y), 127.5 * (1.0 + d.z));
  };
  const CubePictures faces = painted_cube([&](int face, int x, int y) {
    return glm::u8vec4(glm::dvec4(glm::round(sky(texel_direction(face, x, y))), 255.0));
  });
  const auto panorama = pack_panorama(faces, kWidth, kHeight);
  ASSERT_TRUE(panorama);
  double worst = 0.0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const glm::dvec3 d = panorama_direction((x + 0.5) / kWidth, (y + 0.5) / kHeight);
      const glm::dvec3 want = sky(d);
      const glm::u8vec4 got = panorama->pixel(x, y);
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
    }
  }
  EXPECT_LT(worst, 6.0);
}

TEST(CubePanorama, TheImageInvertsTheShadersLookup) {
  // From a direction to the shader's (u, v) and back lands on the same direction and its face.
  for (int i = 0; i < 200; ++i) {
    const double turn = 0.71 * i;
    const double up = std::sin(1.37 * i) * 0.999;
    const glm::dvec3 d(std::sqrt(1 - up * up) * std::cos(turn), up, std::sqrt(1 - up * up) * std::sin(turn));
    const glm::dvec2 uv = shader_uv(d);
    const glm::dvec3 back = panorama_direction(uv.x, uv.y);
    EXPECT_NEAR(glm::distance(back, d), 0.0, 1e-9) << i;
    int major = 0;
    for (int f = 1; f < 6; ++f) {
      if (glm::dot(d, CUBE_FACES[static_cast<std::size_t>(f)].forward) >
          glm::dot(d, CUBE_FACES[static_cast<std::size_t>(major)].forward))
        major = f;
    }
    EXPECT_EQ(face_point(back, kFace).face, major) << i;
  }
}

TEST(CubePanorama, RefusesFacesThatAreNoCube) {
  const CubePictures good = painted_cube([](int face, int, int) { return kFaceColours[face]; });
  struct Case {
    const char* what;
    std::size_t face;
    RgbaImage picture;
  };
  for (const Case& c : {Case{"not square", 2, RgbaImage(kFace, kFace / 2)},
                        Case{"another size", 5, RgbaImage(kFace * 2, kFace * 2)}, Case{"empty", 0, RgbaImage()}}) {
    CubePictures faces = good;
    faces[c.face] = c.picture;
    std::string error;
    EXPECT_FALSE(pack_panorama(faces, kWidth, kHeight, &error)) << c.what;
    EXPECT_NE(error.find(std::string(CUBE_FACES[c.face].name)), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(pack_panorama(good, 0, kHeight, &error));
}

}  // namespace
}  // namespace quarn::reflection
