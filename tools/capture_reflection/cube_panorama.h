#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/rgba_image.h"

namespace quarn::reflection {

// One face of the cube seen from the capture point: the camera looks along `forward` with `up` at the
// top of the picture, so the picture's right runs along forward x up. A face spans 90 degrees both ways.
struct CubeFace {
  std::string_view name;
  glm::dvec3 forward;
  glm::dvec3 up;
  glm::dvec3 right() const;
};

// In the order the faces are taken and named.
inline constexpr std::array<CubeFace, 6> CUBE_FACES = {{
    {"+X", {1, 0, 0}, {0, 1, 0}},
    {"-X", {-1, 0, 0}, {0, 1, 0}},
    {"+Y", {0, 1, 0}, {0, 0, 1}},
    {"-Y", {0, -1, 0}, {0, 0, 1}},
    {"+Z", {0, 0, 1}, {0, 1, 0}},
    {"-Z", {0, 0, -1}, {0, 1, 0}},
}};

// The six faces' pictures, square and of one size, in the order of CUBE_FACES.
using CubePictures = std::array<RgbaImage, 6>;

// Where a direction meets the cube: the face (index into CUBE_FACES) and the point on its picture in
// pixels of a `size` px face, (0, 0) the top-left corner and (size, size) the bottom-right.
struct FacePoint {
  int face = 0;
  double x = 0.0;
  double y = 0.0;
};
FacePoint face_point(const glm::dvec3& direction, int size);

// The direction of a point of the city reflection image, u and v from 0 to 1 across and down: the inverse
// of the lookup the building shaders make (u = atan(x, -z) / 2pi + 0.5, v = acos(y) / pi).
glm::dvec3 panorama_direction(double u, double v);

// The city reflection image of `width` x `height` px from the six faces, each of its pixels the mean of
// a few bilinear samples of the cube, blended across face edges. Nothing, with the reason in `error`,
// when the faces are not square pictures of one size.
std::optional<RgbaImage> pack_panorama(const CubePictures& faces, int width, int height,
                                       std::string* error = nullptr);

}  // namespace quarn::reflection
