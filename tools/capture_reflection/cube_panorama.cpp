/*
 * Resamples six square cube faces into one panorama that spans the full turn across and pole to
 * pole down. For an output pixel, several points are turned into directions, face_point finds the
 * face and position a direction hits, and four texels around it are blended. Blending near a
 * border asks for texels outside the face, which are looked up through face_point again on the
 * neighbour. That lookup relies on equally sized faces, so pack_panorama checks them before
 * sampling.
 */
#include "cube_panorama.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace quarn::reflection {

namespace {

// Samples per image pixel along each axis: a face has about twice the image's pixels per degree.
constexpr int SUPERSAMPLE = 2;

glm::dvec4 texel_of(const RgbaImage& picture, int x, int y) {
  const glm::u8vec4 p = picture.pixel(x, y);
  return {p.r, p.g, p.b, p.a};
}

// A texel of a face by its column and row; one past an edge is the texel the same line of sight meets
// on the neighbouring face, so that sampling blends across the cube's edges.
glm::dvec4 cube_texel(const CubePictures& faces, int face, int x, int y) {
  const int size = faces[0].width();
  if (x >= 0 && x < size && y >= 0 && y < size) return texel_of(faces[face], x, y);
  const CubeFace& f = CUBE_FACES[face];
  // Plane coordinates of the texel's centre, from -1 to 1 on the face and beyond that outside it:
  // with size 4, column -1 gives -1.25. Rows count downwards, hence the flipped sign of b.
  const double a = 2.0 * (x + 0.5) / size - 1.0;
  const double b = 1.0 - 2.0 * (y + 0.5) / size;
  const FacePoint there = face_point(f.forward + a * f.right() + b * f.up, size);
  // A sight line that meets the far border exactly yields size itself, one past the last texel.
  const int tx = std::clamp(static_cast<int>(std::floor(there.x)), 0, size - 1);
  const int ty = std::clamp(static_cast<int>(std::floor(there.y)), 0, size - 1);
  return texel_of(faces[there.face], tx, ty);
}

glm::dvec4 sample_cube(const CubePictures& faces, const glm::dvec3& direction) {
  const FacePoint at = face_point(direction, faces[0].width());
  // Texel centres lie at half steps, so 2.5 becomes 2.0 and takes column 2 alone. Near a border x0
  // may be -1 or x0 + 1 may equal size, which cube_texel resolves.
  const double px = at.x - 0.5;
  const double py = at.y - 0.5;
  const int x0 = static_cast<int>(std::floor(px));
  const int y0 = static_cast<int>(std::floor(py));
  const double fx = px - x0;
  const double fy = py - y0;
  const glm::dvec4 top = glm::mix(cube_texel(faces, at.face, x0, y0), cube_texel(faces, at.face, x0 + 1, y0), fx);
  const glm::dvec4 bottom =
      glm::mix(cube_texel(faces, at.face, x0, y0 + 1), cube_texel(faces, at.face, x0 + 1, y0 + 1), fx);
  return glm::mix(top, bottom, fy);
}

}  // namespace

// The order of the factors sets the handedness: forward -z with up +y gives +x, and swapping them
// would mirror the faces.
glm::dvec3 CubeFace::right() const { return glm::cross(forward, up); }

// The face whose forward is closest to the direction wins, the lower index on a tie. The direction
// may have any length, since depth divides it out, but must not be zero.
FacePoint face_point(const glm::dvec3& direction, int size) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(CUBE_FACES.size()); ++i) {
    if (glm::dot(direction, CUBE_FACES[i].forward) > glm::dot(direction, CUBE_FACES[best].forward)) best = i;
  }
  const CubeFace& f = CUBE_FACES[best];
  const double depth = glm::dot(direction, f.forward);
  const double a = glm::dot(direction, f.right()) / depth;
  const double b = glm::dot(direction, f.up) / depth;
  // With size 512, a = 0.5 and b = 0.5 give x = 384 and y = 128.
  return {best, (a + 1.0) / 2.0 * size, (1.0 - b) / 2.0 * size};
}

// The image's centre looks along -z, u = 0.75 along +x, and v = 0 straight up.
glm::dvec3 panorama_direction(double u, double v) {
  const double turn = (u - 0.5) * 2.0 * std::numbers::pi;
  const double down = v * std::numbers::pi;
  const double across = std::sin(down);
  return {across * std::sin(turn), std::cos(down), -across * std::cos(turn)};
}

std::optional<RgbaImage> pack_panorama(const CubePictures& faces, int width, int height, std::string* error) {
  const int size = faces[0].width();
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].empty() || faces[i].width() != size || faces[i].height() != size) {
      if (error) {
        *error = "face " + std::string(CUBE_FACES[i].name) + " is " + std::to_string(faces[i].width()) + "x" +
                 std::to_string(faces[i].height()) + ", not a square of the first face's size";
      }
      return std::nullopt;
    }
  }
  if (width <= 0 || height <= 0) {
    if (error) *error = "the image needs a size";
    return std::nullopt;
  }
  RgbaImage panorama(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::dvec4 sum(0.0);
      for (int j = 0; j < SUPERSAMPLE; ++j) {
        for (int i = 0; i < SUPERSAMPLE; ++i) {
          // Samples sit at a quarter and three quarters of the pixel, evenly spaced across pixel
          // borders too.
          const double u = (x + (i + 0.5) / SUPERSAMPLE) / width;
          const double v = (y + (j + 0.5) / SUPERSAMPLE) / height;
          sum += sample_cube(faces, panorama_direction(u, v));
        }
      }
      const glm::dvec4 mean = sum / static_cast<double>(SUPERSAMPLE * SUPERSAMPLE);
      // Rounded before narrowing, as the cast alone would cut the fraction off and darken the
      // image slightly.
      panorama.set_pixel(x, y, glm::u8vec4(glm::clamp(glm::round(mean), 0.0, 255.0)));
    }
  }
  return panorama;
}

}  // namespace quarn::reflection
