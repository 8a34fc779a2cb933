/*
 * Draws the accessory meshes from boxes, cylinders and spheres and caches them by accessory id and
 * base colour. A request makes the cache key, and on a miss derives a palette from the base
 * colour, runs the branch for the id and turns the collected geometry into a mesh with the shared
 * material. Shapes are modelled around the mount at the origin with +z facing the way the mount
 * does: roof and deck items rise from y = 0, side panels grow outward from z = 0, and pylon stores
 * hang below.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "models/amb.h"
#include "models/model_mesh.h"
#include "models/unit_accessories.h"
#include "models/unit_materials.h"
#include "platform/render/mesh.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

using V = glm::vec3;

// Clamping keeps each channel within two hex digits of the cache key; 0.36 becomes 91.8 and rounds
// to 92, or 5c.
int channel_byte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// A cylinder along z at (x, y) from z0 to z1.
void along_z(AMB& b, float x, float y, float z0, float z1, float r0, float r1, int sides, const glm::vec4& colour) {
  b.cyl({x, y, z0}, {x, y, z1}, r0, r1, sides, colour);
}

// Crossed fins (+ shape) around the z axis at (0, y, z), `span` across, `chord` long.
void cross_fins(AMB& b, float y, float z, float span, float chord, const glm::vec4& colour) {
  // Box takes a centre and full edge lengths, so a span of 0.44 reaches 0.22 to either side of the
  // axis.
  b.box({0.0f, y, z}, {span, 0.03f, chord}, colour);
  b.box({0.0f, y, z}, {0.03f, span, chord}, colour);
}

// Seven tube mouths: one in the middle and six around it, on the face at z.
void hex_mouths(AMB& b, float y, float z, float ring, float r, const glm::vec4& colour) {
  along_z(b, 0.0f, y, z - 0.02f, z + 0.01f, r, r, 8, colour);
  for (int k = 0; k < 6; ++k) {
    // Steps of 60 degrees put neighbouring mouths exactly `ring` apart, the same distance as to
    // the middle one, so r must stay below half of `ring` to keep the tubes separate.
    const float a = TAU * static_cast<float>(k) / 6.0f;
    along_z(b, ring * std::cos(a), y + ring * std::sin(a), z - 0.02f, z + 0.01f, r, r, 8, colour);
  }
}

void rocket_pod(AMB& b, const Palette& P, float r, float z0, float z1, float y, float face, float mouth) {
  along_z(b, 0.0f, y, z0, z1, r, r, 14, P.dk);
  along_z(b, 0.0f, y, z1, z1 + 0.03f, face, face, 14, P.dark);
  // The mouths run from 0.01 inside the dark face to 0.02 in front of it, so they do not share a
  // plane with it. With face 0.26 the ring is 0.161, and a mouth of 0.045 reaches 0.206, still
  // within the face.
  hex_mouths(b, y, z1 + 0.04f, face * 0.62f, mouth, P.dark);
}

// A pintle gun: post, cradle, receiver and barrel, ammunition box on +x.
void pintle_gun(AMB& b, const Palette& P, float post, const V& receiver, float y, float barrel0, float barrel1,
                float r0, float r1) {
  b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, post, 0.0f}, 0.05f, 0.045f, 8, P.metal);
  // The cradle is 0.02 taller than the gap from post to gun axis, so it overlaps both: for post
  // 0.16 and y 0.42 it spans 0.15 to 0.43.
  b.box({0.0f, (post + y) / 2.0f, 0.0f}, {0.1f, y - post + 0.02f, 0.12f}, P.metal);
  // `receiver` is a size, not a position, and its length runs back from where the barrel starts:
  // barrel0 0.45 with length 0.85 puts the rear at -0.4.
  const float rear = barrel0 - receiver.z;
  b.box({0.0f, y, (rear + barrel0) / 2.0f}, receiver, P.metal);
  along_z(b, 0.0f, y, barrel0, barrel1, r0, r1, 8, P.gun);
  // Half the box is 0.07 wide and its centre lies 0.08 off the receiver's side, which leaves a gap
  // of 0.01 whatever the receiver's width.
  b.box({receiver.x / 2.0f + 0.08f, y - 0.02f, (rear + barrel0) / 2.0f}, {0.14f, receiver.y * 1.1f, 0.26f}, P.dk);
}

void missile(AMB& b, const Palette& P, float r, float z0, float z1, float nose, float y, const glm::vec4& body) {
  along_z(b, 0.0f, y, z0, z1, r, r, 10, body);
  // `nose` is the z of the tip, not a length: a body ending at 1.25 with nose 1.45 gets a cone of
  // 0.2.
  along_z(b, 0.0f, y, z1, nose, r, 0.01f, 10, P.dark);
}

}  // namespace

const std::shared_ptr<Material>& UnitAccessories::material() {
  // All accessory meshes share this one material; their colours and surface classes come from the
  // vertices, so a change to it shows on all of them.
  static const std::shared_ptr<Material> shared = make_unit_pbr(1.0f, 0.5f, 0.0f);
  return shared;
}

std::shared_ptr<Mesh> UnitAccessories::_build(std::string_view accessory_id, const glm::vec4& base) {
  // Never destroyed, like the templates (see UnitModels::build).
  static auto& cache = *new std::map<std::string, std::shared_ptr<Mesh>, std::less<>>;
  // The base (0.36, 0.42, 0.30) gives "mg50|5c6b4d". Alpha is left out because the palette
  // replaces it with a class. Bases that round to the same bytes share the mesh built for the
  // first of them.
  const std::string key =
      fmt::format("{}|{:02x}{:02x}{:02x}", accessory_id, channel_byte(base.r), channel_byte(base.g), channel_byte(base.b));
  // Creates an empty slot on a miss. The reference stays valid because map nodes do not move. The
  // map has no lock, so calls must not overlap between threads.
  std::shared_ptr<Mesh>& mesh = cache[key];
  if (!mesh) {
    AMB b;
    // The result is not needed: an unknown id draws nothing, and attach recognises the resulting
    // mesh by its lack of surfaces. That mesh is cached too.
    draw(b, accessory_id, _pal(base));
    mesh = triangle_mesh(b, material(), glm::mat4(1.0f), false);
  }
  return mesh;
}

void UnitAccessories::_pylon(AMB& b, const Palette& P, float length, float width) {
  // The block spans y from -0.14 to 0.02, so its top sinks slightly into whatever the mount sits
  // on.
  b.box({0.0f, -0.06f, 0.0f}, {width, 0.16f, length}, P.dk);
}

// Every id in the catalogue needs a branch here, since attach refuses an accessory whose mesh
// comes out empty. Sizes are in the same metres as the mount positions.
bool UnitAccessories::draw(AMB& b, std::string_view id, const Palette& P) {
  if (id == "mg50") {
    pintle_gun(b, P, 0.16f, {0.2f, 0.2f, 0.85f}, 0.42f, 0.45f, 1.55f, 0.035f, 0.03f);
    b.box({0.0f, 0.42f, -0.06f}, {0.62f, 0.42f, 0.04f}, P.base);
  } else if (id == "mg762") {
    pintle_gun(b, P, 0.1f, {0.14f, 0.14f, 0.72f}, 0.31f, 0.4f, 1.28f, 0.026f, 0.022f);
  } else if (id == "mk19") {
    pintle_gun(b, P, 0.14f, {0.3f, 0.24f, 0.58f}, 0.4f, 0.34f, 0.88f, 0.06f, 0.055f);
    b.box({0.0f, 0.22f, 0.05f}, {0.24f, 0.14f, 0.3f}, P.dk);
    b.box({0.0f, 0.44f, -0.1f}, {0.62f, 0.44f, 0.04f}, P.base);
  } else if (id == "crows") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, 0.42f, 0.38f, 14, P.dk);
    b.box({0.0f, 0.3f, 0.0f}, {0.48f, 0.4f, 0.56f}, P.base);
    b.box({0.32f, 0.36f, 0.2f}, {0.15f, 0.15f, 0.95f}, P.metal);
    along_z(b, 0.32f, 0.36f, 0.8f, 1.52f, 0.03f, 0.026f, 8, P.gun);
    b.box({-0.32f, 0.42f, 0.1f}, {0.16f, 0.18f, 0.26f}, P.dk);
    // The lens starts 0.005 inside the housing, whose front is at 0.23, and stands 0.015 out, so
    // the two faces never coincide.
    b.box({-0.32f, 0.44f, 0.235f}, {0.12f, 0.1f, 0.02f}, P.glass);
    b.box({0.0f, 0.3f, -0.38f}, {0.36f, 0.26f, 0.2f}, P.dk);
  } else if (id == "tow_box") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.3f, 0.0f}, 0.06f, 0.06f, 8, P.metal);
    // The bottom, at 0.52 - 0.22 = 0.30, rests on the top of the post; a change to either height
    // has to be made to both.
    b.box({0.0f, 0.52f, 0.2f}, {0.66f, 0.44f, 1.55f}, P.base);
    b.box({0.0f, 0.52f, 0.2f}, {0.68f, 0.46f, 0.12f}, P.dk);
    for (const float x : {-0.16f, 0.16f}) along_z(b, x, 0.52f, 0.97f, 0.99f, 0.13f, 0.13f, 12, P.dark);
    b.box({0.0f, 0.84f, 0.3f}, {0.2f, 0.2f, 0.3f}, P.dk);
  } else if (id == "stinger_pod") {
    b.box({0.0f, 0.06f, 0.0f}, {0.62f, 0.12f, 0.82f}, P.dk);
    b.box({0.0f, 0.36f, 0.0f}, {0.74f, 0.42f, 1.02f}, P.base, {-0.3f, 0.0f, 0.0f});
    // Must hold the same rotation as the box above, because the mouths are placed in the box's own
    // frame and turned by hand.
    const glm::mat3 pitch = Node3D::basis_of({-0.3f, 0.0f, 0.0f});
    for (const float x : {-0.17f, 0.17f}) {
      for (const float y : {-0.1f, 0.1f}) {
        // Local z 0.5 is 0.01 behind the box's front at 0.51, and the 0.03 long mouth ends 0.02 in
        // front of it.
        const V at = V(0.0f, 0.36f, 0.0f) + pitch * V(x, y, 0.5f);
        b.cyl(at, at + pitch * V(0.0f, 0.0f, 0.03f), 0.075f, 0.075f, 10, P.dark);
      }
    }
  } else if (id == "rocket_pod19") {
    _pylon(b, P, 0.8f);
    rocket_pod(b, P, 0.34f, -0.95f, 0.95f, -0.44f, 0.26f, 0.045f);
  } else if (id == "rocket_pod7") {
    _pylon(b, P, 0.7f);
    rocket_pod(b, P, 0.27f, -0.75f, 0.75f, -0.38f, 0.2f, 0.038f);
  } else if (id == "hellfire_quad") {
    _pylon(b, P, 0.7f);
    b.box({0.0f, -0.14f, 0.0f}, {0.56f, 0.12f, 1.1f}, P.dk);
    // Boxes 0.2 high at these two heights leave a gap of 0.02 between the rows.
    for (const float y : {-0.28f, -0.5f}) {
      for (const float x : {-0.15f, 0.15f}) {
        b.box({x, y, 0.0f}, {0.22f, 0.2f, 1.35f}, P.base);
        along_z(b, x, y, 0.675f, 0.7f, 0.075f, 0.075f, 10, P.dark);
      }
    }
  } else if (id == "agm114_twin") {
    _pylon(b, P, 0.7f);
    b.box({0.0f, -0.14f, 0.0f}, {0.56f, 0.1f, 0.9f}, P.dk);
    for (const float x : {-0.2f, 0.2f}) {
      along_z(b, x, -0.28f, -0.62f, 0.82f, 0.085f, 0.085f, 10, P.dk);
      b.sphere({x, -0.28f, 0.82f}, {0.085f, 0.085f, 0.14f}, P.dark);
      // Fins are written out here because cross_fins is fixed to x = 0 and these missiles hang at
      // -0.2 and 0.2.
      b.box({x, -0.28f, -0.55f}, {0.28f, 0.02f, 0.14f}, P.dk);
      b.box({x, -0.28f, -0.55f}, {0.02f, 0.28f, 0.14f}, P.dk);
    }
  } else if (id == "agm65") {
    _pylon(b, P, 0.9f);
    along_z(b, 0.0f, -0.36f, -1.15f, 1.05f, 0.15f, 0.15f, 12, P.dk);
    along_z(b, 0.0f, -0.36f, 1.05f, 1.22f, 0.15f, 0.1f, 12, P.dark);
    b.sphere({0.0f, -0.36f, 1.22f}, {0.1f, 0.1f, 0.08f}, P.glass);
    cross_fins(b, -0.36f, -1.25f, 0.55f, 0.3f, P.dk);
    cross_fins(b, -0.36f, -0.55f, 0.44f, 0.4f, P.dk);
  } else if (id == "aim9") {
    _pylon(b, P, 0.9f, 0.1f);
    missile(b, P, 0.075f, -1.45f, 1.25f, 1.45f, -0.24f, P.lt);
    cross_fins(b, -0.24f, -1.3f, 0.44f, 0.25f, P.lt);
    cross_fins(b, -0.24f, 1.0f, 0.36f, 0.14f, P.lt);
  } else if (id == "aim120") {
    _pylon(b, P, 0.9f, 0.1f);
    missile(b, P, 0.085f, -1.8f, 1.55f, 1.8f, -0.26f, P.lt);
    cross_fins(b, -0.26f, -1.62f, 0.5f, 0.26f, P.lt);
    cross_fins(b, -0.26f, -0.1f, 0.4f, 0.3f, P.lt);
  } else if (id == "bomb_500") {
    _pylon(b, P, 0.7f);
    along_z(b, 0.0f, -0.42f, -0.95f, 0.8f, 0.16f, 0.16f, 12, P.dk);
    b.sphere({0.0f, -0.42f, 0.8f}, {0.16f, 0.16f, 0.3f}, P.dk);
    // The first radius belongs to the first z, so the tail widens from 0.1 at the rear to the
    // body's 0.16.
    along_z(b, 0.0f, -0.42f, -1.38f, -0.95f, 0.1f, 0.16f, 12, P.dk);
    cross_fins(b, -0.42f, -1.28f, 0.46f, 0.22f, P.dk);
  } else if (id == "gbu") {
    _pylon(b, P, 0.7f);
    b.box({0.0f, -0.42f, 0.0f}, {0.34f, 0.34f, 1.95f}, P.dk);
    b.box({0.0f, -0.42f, 1.05f}, {0.24f, 0.24f, 0.16f}, P.dark);
    b.box({0.0f, -0.42f, -1.02f}, {0.44f, 0.44f, 0.04f}, P.dark);
    b.box({0.0f, -0.42f, -0.55f}, {0.36f, 0.36f, 0.12f}, P.tarp);
  } else if (id == "smoke_launcher") {
    b.box({0.0f, 0.07f, 0.0f}, {0.14f, 0.14f, 0.3f}, P.dk);
    for (int k = 0; k < 4; ++k) {
      // Four tubes at x -0.18, -0.06, 0.06 and 0.18. Each rises 0.42 over 0.46 of +z, about 42
      // degrees, and so points up and outward on a side mount.
      const float x = -0.18f + 0.12f * static_cast<float>(k);
      b.cyl({x, 0.1f, 0.0f}, {x, 0.52f, 0.46f}, 0.04f, 0.04f, 8, P.dk);
    }
  } else if (id == "era_panel") {
    b.box({0.0f, 0.0f, 0.03f}, {1.4f, 0.6f, 0.06f}, P.base);
    for (int col = 0; col < 4; ++col) {
      for (int line = 0; line < 2; ++line) {
        // Brick centres are 0.34 and 0.28 apart for bricks of 0.3 by 0.24, leaving 0.04 joints.
        // Their backs, at z 0.06, lie on the front of the plate.
        b.box({-0.51f + 0.34f * static_cast<float>(col), -0.14f + 0.28f * static_cast<float>(line), 0.11f},
              {0.3f, 0.24f, 0.1f}, P.dk);
      }
    }
  } else if (id == "slat_panel") {
    b.box({0.0f, 0.0f, 0.02f}, {1.72f, 1.0f, 0.04f}, P.base);
    for (const float y : {-0.5f, 0.5f}) b.box({0.0f, y, 0.42f}, {1.76f, 0.05f, 0.05f}, P.metal);
    // Eleven bars from x -0.8 to 0.8, held 0.42 off the mount plane by the four struts below.
    for (int k = 0; k < 11; ++k) b.box({-0.8f + 0.16f * static_cast<float>(k), 0.0f, 0.42f}, {0.03f, 1.04f, 0.05f}, P.metal);
    for (const float x : {-0.8f, 0.8f}) {
      for (const float y : {-0.45f, 0.45f}) b.box({x, y, 0.22f}, {0.05f, 0.05f, 0.4f}, P.metal);
    }
  } else if (id == "armor_plate") {
    b.box({0.0f, 0.0f, 0.04f}, {1.2f, 0.8f, 0.08f}, P.base);
    for (const float x : {-0.5f, 0.5f}) {
      for (const float y : {-0.3f, 0.3f}) along_z(b, x, y, 0.08f, 0.11f, 0.04f, 0.035f, 8, P.metal);
    }
  } else if (id == "mine_plow") {
    for (const float sx : {-1.0f, 1.0f}) {
      b.box({0.55f * sx, 0.0f, 0.5f}, {0.1f, 0.1f, 1.0f}, P.metal);
      // The sign flips both the offset and the yaw, so the two blades mirror each other.
      b.box({0.58f * sx, 0.0f, 0.98f}, {1.4f, 0.86f, 0.06f}, P.base, {0.1f, -0.42f * sx, 0.0f});
    }
    b.box({0.0f, 0.1f, 0.6f}, {1.2f, 0.1f, 0.1f}, P.dk);
  } else if (id == "dozer_blade") {
    for (const float sx : {-1.0f, 1.0f}) b.box({0.62f * sx, 0.0f, 0.45f}, {0.12f, 0.12f, 0.9f}, P.metal);
    b.box({0.0f, 0.0f, 0.94f}, {2.9f, 0.95f, 0.12f}, P.base, {0.12f, 0.0f, 0.0f});
    b.box({0.0f, -0.5f, 1.0f}, {2.9f, 0.08f, 0.14f}, P.metal, {0.12f, 0.0f, 0.0f});
  } else if (id == "fuel_tank_aux") {
    _pylon(b, P, 0.9f);
    along_z(b, 0.0f, -0.58f, -1.15f, 1.15f, 0.34f, 0.34f, 14, P.dk);
    // End caps reach 0.4 past the cylinder, making the tank 2 * (1.15 + 0.4) = 3.1 long.
    for (const float z : {-1.15f, 1.15f}) b.sphere({0.0f, -0.58f, z}, {0.34f, 0.34f, 0.4f}, P.dk);
    for (const float z : {-0.5f, 0.5f}) along_z(b, 0.0f, -0.58f, z - 0.03f, z + 0.03f, 0.35f, 0.35f, 14, P.metal);
  } else if (id == "fuel_drums") {
    b.box({0.0f, 0.04f, 0.0f}, {1.3f, 0.08f, 0.72f}, P.dk);
    for (const float x : {-0.32f, 0.32f}) {
      b.cyl({x, 0.08f, 0.0f}, {x, 0.92f, 0.0f}, 0.27f, 0.27f, 12, P.dk);
      // Bands are 0.01 wider in radius than the drum; at an equal radius they would flicker
      // against its surface.
      b.cyl({x, 0.45f, 0.0f}, {x, 0.52f, 0.0f}, 0.28f, 0.28f, 12, P.tarp);
    }
    b.box({0.0f, 0.62f, 0.0f}, {1.28f, 0.05f, 0.58f}, P.metal);
  } else if (id == "cargo_box") {
    b.box({0.0f, 0.26f, 0.0f}, {0.95f, 0.52f, 0.75f}, P.tarp);
    b.box({0.1f, 0.63f, 0.05f}, {0.55f, 0.22f, 0.45f}, P.dk);
    for (const float x : {-0.49f, 0.49f}) b.box({x, 0.26f, 0.0f}, {0.04f, 0.06f, 0.78f}, P.dk);
  } else if (id == "camo_net") {
    b.cyl({-0.85f, 0.22f, 0.0f}, {0.85f, 0.22f, 0.0f}, 0.18f, 0.18f, 12, P.tarp);
    for (const float x : {-0.6f, 0.6f}) b.box({x, 0.06f, 0.0f}, {0.06f, 0.12f, 0.3f}, P.dk);
  } else if (id == "antenna_whip") {
    b.box({0.0f, 0.06f, 0.0f}, {0.22f, 0.12f, 0.22f}, P.metal);
    b.cyl({-0.05f, 0.12f, 0.0f}, {-0.2f, 2.72f, -0.25f}, 0.015f, 0.006f, 5, P.metal, false);
    b.cyl({0.05f, 0.12f, 0.0f}, {0.18f, 2.22f, -0.2f}, 0.015f, 0.006f, 5, P.metal, false);
  } else if (id == "searchlight") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.22f, 0.0f}, 0.05f, 0.05f, 8, P.dk);
    b.box({0.0f, 0.28f, 0.0f}, {0.5f, 0.1f, 0.1f}, P.dk);
    along_z(b, 0.0f, 0.45f, -0.2f, 0.2f, 0.21f, 0.21f, 12, P.dk);
    along_z(b, 0.0f, 0.45f, 0.2f, 0.22f, 0.18f, 0.18f, 12, P.light);
  } else if (id == "ir_jammer") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, 0.05f, 0.05f, 8, P.metal);
    b.box({0.0f, 0.35f, 0.0f}, {0.28f, 0.3f, 0.36f}, P.dk);
    b.box({0.0f, 0.36f, 0.185f}, {0.2f, 0.16f, 0.02f}, P.glass);
  } else if (id == "sensor_turret") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.16f, 0.0f}, 0.26f, 0.22f, 12, P.dk);
    b.sphere({0.0f, 0.42f, 0.0f}, {0.25f, 0.27f, 0.29f}, P.dk);
    b.box({0.0f, 0.44f, 0.27f}, {0.2f, 0.14f, 0.04f}, P.glass);
  } else if (id == "longbow_radar") {
    b.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.62f, 0.0f}, 0.13f, 0.11f, 10, P.metal);
    b.cyl({0.0f, 0.62f, 0.0f}, {0.0f, 0.68f, 0.0f}, 0.7f, 0.7f, 16, P.dk);
    b.cyl({0.0f, 0.68f, 0.0f}, {0.0f, 0.86f, 0.0f}, 0.62f, 0.62f, 16, P.base);
    b.cyl({0.0f, 0.86f, 0.0f}, {0.0f, 0.92f, 0.0f}, 0.4f, 0.3f, 12, P.dk);
  } else if (id == "spare_wheel") {
    b.box({0.0f, 0.03f, 0.0f}, {1.0f, 0.06f, 0.4f}, P.dk);
    b.cyl({-0.14f, 0.5f, 0.0f}, {0.14f, 0.5f, 0.0f}, 0.44f, 0.44f, 16, P.rubber);
    // Longer than the tyre by 0.01 at each end, so the hub shows in front of the tyre's flat
    // sides.
    b.cyl({-0.15f, 0.5f, 0.0f}, {0.15f, 0.5f, 0.0f}, 0.24f, 0.24f, 12, P.dk);
  } else {
    return false;
  }
  return true;
}

}  // namespace quarn
