/*
 * Builds a coarse box model for a unit type. The type's width, height and depth are scaled to
 * world size, its paint colour is made linear, and its arch string picks one branch, which places
 * boxes through Frame as fractions of that size. x and z are measured from the centre, so the
 * sides lie at -0.5 and 0.5, while y starts at 0 on the ground and +z is the front. One set of
 * fractions thus fits types of differing sizes.
 */
#include "models/unit_silhouette.h"

#include <string>

#include "geom/mesh_builder.h"
#include "models/palette.h"
#include "platform/render/node3d.h"
#include "sim/unit_type.h"

namespace quarn {

namespace {

// The plain lit material lights vertex colours as they are: they are kept as linear values of the
// display colours.
glm::vec4 linear(const glm::vec4& display) { return {glm::pow(glm::vec3(display), glm::vec3(2.2f)), 1.0f}; }

const glm::vec4 TRACK = linear({0.13f, 0.135f, 0.13f, 1.0f});
const glm::vec4 GUN = linear({0.30f, 0.32f, 0.31f, 1.0f});
const glm::vec4 GLASS = linear({0.22f, 0.3f, 0.36f, 1.0f});

// A missing, zero or negative size gives the fallback, so the model does not collapse or turn
// inside out.
double size_or(const std::optional<double>& size, double fallback) { return size && *size > 0.0 ? *size : fallback; }

// Boxes placed in fractions of the silhouette's width, height and depth.
class Frame {
 public:
  // Keeps a reference to b, so the MB has to outlive the Frame.
  Frame(MB& b, glm::vec3 size) : b_(b), size_(size) {}
  // Position and extent are scaled, the rotation is passed on as it is. At a width of 28.8 an x of
  // 0.41 lands at about 11.8.
  void box(glm::vec3 at, glm::vec3 extent, const glm::vec4& colour, glm::vec3 rotation = glm::vec3(0.0f)) const {
    b_.box(at * size_, extent * size_, colour, rotation);
  }

 private:
  MB& b_;
  glm::vec3 size_;
};

void four_wheels(const Frame& f) {
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) f.box({0.41f * sx, 0.17f, 0.3f * sz}, {0.18f, 0.34f, 0.2f}, TRACK);
  }
}

void tracked(const Frame& f, const glm::vec4& base, const std::string& arch) {
  for (const float sx : {-1.0f, 1.0f}) f.box({0.39f * sx, 0.19f, 0.0f}, {0.22f, 0.38f, 0.96f}, TRACK);
  f.box({0.0f, 0.5f, 0.0f}, {0.62f, 0.3f, 0.9f}, base);
  if (arch == "ifv") {
    f.box({0.0f, 0.76f, 0.02f}, {0.42f, 0.22f, 0.3f}, darkened(base, 0.2f));
    f.box({0.0f, 0.78f, 0.3f}, {0.05f, 0.05f, 0.32f}, GUN);
    return;
  }
  const bool spg = arch == "spg";
  f.box({0.0f, spg ? 0.82f : 0.78f, spg ? -0.14f : -0.05f}, {0.56f, spg ? 0.36f : 0.26f, spg ? 0.5f : 0.42f},
        darkened(base, 0.2f));
  const float length = spg ? 0.66f : 0.5f;
  // Lies just inside the turret, whose front is at 0.11 for "spg" and 0.16 for a tank, so no gap
  // shows. The barrel's centre is half a length further, for a tank 0.14 + 0.25 = 0.39, and its
  // muzzle piece sits at 0.64, beyond the hull's end at 0.45.
  const float start = spg ? 0.08f : 0.14f;
  f.box({0.0f, 0.8f, start + length / 2.0f}, {0.07f, 0.07f, length}, GUN);
  f.box({0.0f, 0.8f, start + length}, {0.11f, 0.11f, 0.05f}, GUN);
}

void wheeled_hull(const Frame& f, const glm::vec4& base, float height) {
  four_wheels(f);
  // The underside stays at 0.3, just below the wheel tops at 0.34, whatever the height: 0.45 gives
  // a centre of 0.525 and a top of 0.75.
  f.box({0.0f, 0.3f + height / 2.0f, 0.0f}, {0.8f, height, 0.95f}, base);
}

}  // namespace

MB unit_silhouette(const UnitType& t, double us) {
  // A zero or negative scale becomes 3.2; a type without sizes is then 28.8 wide, 9.6 high and
  // 28.8 deep.
  const double scale = us > 0.0 ? us : 3.2;
  const glm::vec3 size(static_cast<float>(size_or(t.w, 9.0) * scale), static_cast<float>(size_or(t.h, 3.0) * scale),
                       static_cast<float>(size_or(t.d, 9.0) * scale));
  const glm::vec4 base = linear(_hex(t.paint_color()));
  const glm::vec4 dark = linear(darkened(_hex(t.paint_color()), 0.3f));
  // A type with no arch ends, like a name not tested below, in the last branch with its four
  // figures.
  const std::string arch = t.arch.value_or("inf");
  MB b;
  const Frame f(b, size);
  if (arch == "tank" || arch == "ifv" || arch == "spg") {
    tracked(f, base, arch);
  } else if (arch == "apc" || arch == "atv") {
    wheeled_hull(f, base, 0.45f);
    f.box({0.0f, 0.86f, 0.05f}, {0.3f, 0.16f, 0.22f}, dark);
    f.box({0.0f, 0.87f, 0.3f}, {0.04f, 0.04f, 0.32f}, GUN);
  } else if (arch == "aa" || arch == "sam") {
    wheeled_hull(f, base, 0.34f);
    for (const float sx : {-1.0f, 1.0f}) f.box({0.22f * sx, 0.8f, -0.12f}, {0.24f, 0.22f, 0.46f}, dark, {-0.5f, 0.0f, 0.0f});
    if (arch == "sam") f.box({0.0f, 0.86f, 0.34f}, {0.62f, 0.4f, 0.04f}, dark, {-0.35f, 0.0f, 0.0f});
  } else if (arch == "mlrs") {
    wheeled_hull(f, base, 0.3f);
    f.box({0.0f, 0.78f, 0.36f}, {0.8f, 0.36f, 0.22f}, base);
    f.box({0.0f, 0.84f, -0.16f}, {0.72f, 0.34f, 0.52f}, dark, {-0.35f, 0.0f, 0.0f});
    const glm::mat3 pitch = Node3D::basis_of({-0.35f, 0.0f, 0.0f});
    for (const float x : {-0.16f, 0.16f}) {
      for (int k = 0; k < 4; ++k) {
        // Rows at -0.12, -0.04, 0.04 and 0.12 from the launcher's centre, turned by the same pitch
        // as its box; 0.265 sets the plates just beyond its front at 0.26.
        const glm::vec3 at = glm::vec3(0.0f, 0.84f, -0.16f) + pitch * glm::vec3(x, -0.12f + 0.08f * static_cast<float>(k), 0.265f);
        f.box(at, {0.14f, 0.06f, 0.02f}, TRACK, {-0.35f, 0.0f, 0.0f});
      }
    }
  } else if (arch == "ew") {
    wheeled_hull(f, base, 0.3f);
    f.box({0.0f, 0.8f, 0.3f}, {0.8f, 0.32f, 0.3f}, base);
    for (const float sx : {-1.0f, 1.0f}) f.box({0.25f * sx, 0.72f, -0.25f}, {0.2f, 0.16f, 0.2f}, dark);
    f.box({0.0f, 0.95f, -0.1f}, {0.5f, 0.3f, 0.04f}, dark, {-0.4f, 0.0f, 0.0f});
    // Centred at 1.25 and 0.9 tall, these reach 1.7 times the type's height: fractions may go past
    // 1.
    for (const float sx : {-1.0f, 1.0f}) f.box({0.3f * sx, 1.25f, -0.38f}, {0.02f, 0.9f, 0.02f}, GUN);
  } else if (arch == "radar") {
    wheeled_hull(f, base, 0.2f);
    f.box({0.0f, 0.6f, -0.05f}, {0.1f, 0.2f, 0.1f}, dark);
    f.box({0.0f, 0.92f, -0.05f}, {0.8f, 0.5f, 0.05f}, dark, {-0.35f, 0.0f, 0.0f});
  } else if (arch == "heli") {
    f.box({0.0f, 0.42f, 0.12f}, {0.35f, 0.45f, 0.5f}, base);
    f.box({0.0f, 0.5f, -0.3f}, {0.09f, 0.12f, 0.45f}, base);
    f.box({0.0f, 0.68f, -0.5f}, {0.03f, 0.34f, 0.1f}, base);
    f.box({0.0f, 0.4f, 0.12f}, {0.72f, 0.05f, 0.12f}, base);
    f.box({0.0f, 0.6f, 0.34f}, {0.3f, 0.2f, 0.14f}, GLASS);
    f.box({0.0f, 0.9f, 0.1f}, {1.0f, 0.02f, 0.05f}, TRACK);
    f.box({0.0f, 0.9f, 0.1f}, {0.05f, 0.02f, 1.0f}, TRACK);
  } else if (arch == "jet" || arch == "drone") {
    f.box({0.0f, 0.5f, 0.0f}, {0.12f, 0.34f, 0.9f}, base);
    f.box({0.0f, 0.5f, 0.02f}, {1.0f, 0.06f, 0.24f}, base);
    f.box({0.0f, 0.56f, -0.38f}, {0.36f, 0.05f, 0.12f}, base);
    f.box({0.0f, 0.72f, -0.38f}, {0.03f, 0.44f, 0.12f}, base);
    if (arch == "jet") f.box({0.0f, 0.72f, 0.28f}, {0.08f, 0.14f, 0.16f}, GLASS);
  } else {
    for (int k = 0; k < 4; ++k) {
      const float x = -0.36f + 0.24f * static_cast<float>(k);
      const float z = k % 2 == 0 ? 0.15f : -0.15f;
      f.box({x, 0.3f, z}, {0.12f, 0.56f, 0.1f}, base);
      f.box({x, 0.68f, z}, {0.08f, 0.14f, 0.08f}, dark);
    }
  }
  return b;
}

}  // namespace quarn
