/*
 * Builds ruins for chosen buildings and checks the finished mesh from its vertices alone. The flat
 * vertex list is cut back into boxes, each box is named by comparing its side colour with its top
 * colour, and the tests then count the pieces or measure where they stand. The colour recipes are
 * therefore a contract: a tint changed in the builder but not here turns pieces into unknown ones.
 * Other tests compare whole meshes, to show that a ruin follows from its building and not from
 * what was built earlier.
 */
#include "arms/ruin_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/footprint.h"

namespace quarn {
namespace {

enum class Piece { wall, cap, slab, core, core_rebar, pad, chunk, loose_rebar, unknown };

// One box of a ruin, read back from its 36 vertices (faces +x, -x, +y, -y, +z, -z).
struct RuinBox {
  Piece piece = Piece::unknown;
  glm::vec3 centre{0.0f};
  float min_y = 0.0f;
  float max_y = 0.0f;
  glm::vec3 own_x{0.0f};  // normal of its +x face
  glm::vec3 side{0.0f};   // colour of its walls
  float alpha = 0.0f;
};

// The tolerance is absolute and holds per channel, so one channel out of range is enough to fail.
// A NaN compares false and never matches.
bool near(const glm::vec3& a, const glm::vec3& b, float eps) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)));
}

// Tells the pieces apart by their colour recipe: the rebar by its fixed colours, the caps by the
// builder's derived top, the rest by the ratio of top to side colour.
Piece piece_of(const glm::vec4& side, const glm::vec4& top) {
  const glm::vec3 s(side);
  const glm::vec3 t(top);
  if (near(s, {0.26f, 0.17f, 0.11f}, 1e-6f)) return Piece::core_rebar;
  if (near(s, {0.2f, 0.13f, 0.08f}, 1e-6f)) return Piece::loose_rebar;
  if (near(t, glm::vec3(lightened(side, 0.08f)), 1e-5f)) return Piece::cap;
  const struct {
    glm::vec3 ratio;
    Piece piece;
  } recipes[] = {
      {{0.88f, 0.86f, 0.84f}, Piece::wall}, {{0.9f, 0.88f, 0.86f}, Piece::slab},
      {{0.85f, 0.83f, 0.81f}, Piece::core}, {{0.9f, 0.88f, 0.85f}, Piece::pad},
      {{0.92f, 0.9f, 0.88f}, Piece::chunk},
  };
  for (const auto& recipe : recipes) {
    // Slab and pad differ only in blue, 0.86 against 0.85, so the tolerance must stay well below
    // 0.01. A side of 0.5 grey with the top (0.45, 0.44, 0.43) gives (0.9, 0.88, 0.86), a slab;
    // with 0.425 as the top's blue it is a pad.
    if (near(t / s, recipe.ratio, 2e-4f)) return recipe.piece;
  }
  return Piece::unknown;
}

std::vector<RuinBox> boxes_of(const RuinMesh& ruin) {
  std::vector<RuinBox> boxes;
  // An empty answer makes a loop over the boxes pass without checking anything, so callers also
  // need a check on the surface count or on a least number of pieces.
  if (ruin.mesh.surfaces.size() != 1) return boxes;
  const CpuSurface& surface = ruin.mesh.surfaces[0];
  for (std::size_t first = 0; first + 36 <= surface.positions.size(); first += 36) {
    RuinBox box;
    // Six vertices a face put the +x face at 0 to 5, -x at 6 to 11 and +y from 12 on, so these are
    // one side colour and the top colour.
    box.piece = piece_of(surface.colors[first], surface.colors[first + 12]);
    box.min_y = surface.positions[first].y;
    box.max_y = box.min_y;
    for (std::size_t v = first; v < first + 36; ++v) {
      // The plain mean is the centre although corners repeat: a face's two triangles count both
      // ends of their diagonal twice, which leaves the face's mean at its middle.
      box.centre += surface.positions[v] / 36.0f;
      box.min_y = std::min(box.min_y, surface.positions[v].y);
      box.max_y = std::max(box.max_y, surface.positions[v].y);
    }
    box.own_x = surface.normals[first];
    box.side = glm::vec3(surface.colors[first]);
    box.alpha = surface.colors[first].a;
    boxes.push_back(box);
  }
  return boxes;
}

std::map<Piece, int> count_pieces(const std::vector<RuinBox>& boxes) {
  std::map<Piece, int> counts;
  for (const RuinBox& box : boxes) ++counts[box.piece];
  return counts;
}

RuinBuilding building(int index, double w, double d, double h) {
  RuinBuilding b;
  b.index = index;
  // Place and turn follow the index too: index 2 stands at x 154.5, z -34.25, turned by 0.6. A
  // test that wants only the index to differ has to copy a building and change that field.
  b.x = 120.5 + 17.0 * index;
  b.z = -40.25 + 3.0 * index;
  b.w = w;
  b.d = d;
  b.rot = 0.3 * index;
  b.h = h;
  b.facade = glm::vec3(0.7f, 0.5f, 0.4f);
  b.ground_y = 2.5;
  return b;
}

// Byte for byte over the attributes that are drawn.
bool same_bytes(const RuinMesh& a, const RuinMesh& b) {
  const auto same = [](const auto& x, const auto& y) {
    // The sizes are compared first, so that memcmp cannot read past the shorter array.
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
  };
  const CpuSurface& sa = a.mesh.surfaces.at(0);
  const CpuSurface& sb = b.mesh.surfaces.at(0);
  return same(sa.positions, sb.positions) && same(sa.normals, sb.normals) && same(sa.colors, sb.colors);
}

TEST(RuinMesh, EveryBoxIsAKnownPieceWithinTheBudget) {
  const RuinBuilding cases[] = {
      building(0, 4, 3, 4),   building(1, 30, 30, 60), building(2, 80, 70, 400), building(3, 0.6, 12, 20),
      building(4, 8, 8, 120), building(5, 13, 20, 12), building(6, 200, 5, 9),   building(7, 3, 3, 2),
  };
  for (const RuinBuilding& b : cases) {
    const std::string name = std::to_string(b.w) + " x " + std::to_string(b.d) + " x " + std::to_string(b.h);
    const RuinMesh ruin = build_ruin_mesh(b);
    ASSERT_EQ(ruin.mesh.surfaces.size(), 1u) << name;
    const CpuSurface& surface = ruin.mesh.surfaces[0];
    EXPECT_LE(ruin.box_count, RuinMesh::MAX_BOXES) << name;
    EXPECT_EQ(ruin.mesh.triangle_count(), 12u * static_cast<std::size_t>(ruin.box_count)) << name;
    // 2040 triangles are 170 boxes of 12. The number is written out, so raising MAX_BOXES does not
    // loosen this limit.
    EXPECT_LE(ruin.mesh.triangle_count(), 2040u) << name;
    EXPECT_TRUE(surface.uv0.empty() && surface.uv2.empty()) << name;
    bool structure = false;
    bool rubble = false;
    for (const glm::vec4& color : surface.colors) {
      // Compared without a tolerance: the code has to reach the vertex alpha unchanged by any
      // tinting.
      structure = structure || color.a == RuinMesh::STRUCTURE_CODE;
      rubble = rubble || color.a == RuinMesh::RUBBLE_CODE;
      ASSERT_TRUE(color.a == RuinMesh::STRUCTURE_CODE || color.a == RuinMesh::RUBBLE_CODE) << name;
    }
    EXPECT_TRUE(structure && rubble) << name;
    for (const RuinBox& box : boxes_of(ruin)) {
      ASSERT_NE(box.piece, Piece::unknown) << name;
      // Only chunks and the light and dark pads are loose rubble; grey pads (red to blue 0.66 : 0.6) are
      // structural.
      float code = RuinMesh::STRUCTURE_CODE;
      if (box.piece == Piece::chunk) code = RuinMesh::RUBBLE_CODE;
      // Dividing red by blue cancels a common brightness factor: 0.66 / 0.6 and 0.594 / 0.54 are
      // both 1.1.
      if (box.piece == Piece::pad && std::abs(box.side.r / box.side.b - 1.1f) > 5e-4f)
        code = RuinMesh::RUBBLE_CODE;
      EXPECT_EQ(box.alpha, code) << name;
    }
  }
}

TEST(RuinMesh, PieceCountsFollowTheFootprintAndHeight) {
  const struct {
    RuinBuilding building;
    int chunks;
    int pads;
    int slabs;
    bool cores;
  } cases[] = {
      {building(10, 4, 3, 4), 16, 1, 1, false},    {building(11, 30, 30, 40), 88, 16, 3, true},
      {building(12, 13, 20, 12), 28, 8, 3, false}, {building(13, 6, 6, 16), 16, 1, 3, true},
      {building(14, 8, 8, 15.9), 16, 4, 3, false}, {building(15, 40, 2, 4.9), 16, 4, 1, false},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.building.w) + " x " + std::to_string(c.building.d) + " x " +
                             std::to_string(c.building.h);
    // Not const, because operator[] adds a missing piece with count 0; that is how a ruin without
    // cores reads as 0.
    auto counts = count_pieces(boxes_of(build_ruin_mesh(c.building)));
    EXPECT_EQ(counts[Piece::chunk], c.chunks) << name;
    EXPECT_EQ(counts[Piece::pad], c.pads) << name;
    EXPECT_EQ(counts[Piece::slab], c.slabs) << name;
    EXPECT_EQ(counts[Piece::loose_rebar], 7) << name;
    if (c.cores) {
      EXPECT_GE(counts[Piece::core], 2) << name;
      EXPECT_LE(counts[Piece::core], 4) << name;
    } else {
      EXPECT_EQ(counts[Piece::core], 0) << name;
    }
    EXPECT_EQ(counts[Piece::core_rebar], 3 * counts[Piece::core]) << name;
    EXPECT_LE(counts[Piece::cap], counts[Piece::wall]) << name;
  }
}

TEST(RuinMesh, SameBuildingSameRuinWhateverCameBefore) {
  const RuinBuilding first = building(21, 24, 18, 45);
  const RuinMesh once = build_ruin_mesh(first);
  (void)build_ruin_mesh(building(22, 10, 10, 10));
  // Built after an unrelated ruin, so a random state carried over between calls would show as a
  // difference.
  const RuinMesh again = build_ruin_mesh(first);
  EXPECT_EQ(once.box_count, again.box_count);
  EXPECT_TRUE(same_bytes(once, again));

  RuinBuilding other_index = first;
  other_index.index = 22;
  RuinBuilding moved = first;
  moved.x += 1.0;
  const struct {
    const char* name;
    RuinBuilding building;
  } others[] = {{"another index", other_index}, {"another place", moved}};
  for (const auto& other : others) {
    const RuinMesh ruin = build_ruin_mesh(other.building);
    EXPECT_FALSE(ruin.box_count == once.box_count && same_bytes(ruin, once)) << other.name;
    // Colours do not depend on the place: a changed colour shows another draw.
    EXPECT_NE(ruin.mesh.surfaces.at(0).colors[0], once.mesh.surfaces.at(0).colors[0]) << other.name;
  }
}

TEST(RuinMesh, MissingFacadeColourIsTheDefaultConcrete) {
  RuinBuilding unknown = building(30, 20, 15, 25);
  unknown.facade.reset();
  RuinBuilding given = unknown;
  given.facade = glm::vec3(0.64f, 0.62f, 0.58f);
  EXPECT_TRUE(same_bytes(build_ruin_mesh(unknown), build_ruin_mesh(given)));

  // Another facade colour tints the ruin but draws the same shapes.
  RuinBuilding red = unknown;
  red.facade = glm::vec3(0.9f, 0.1f, 0.1f);
  const RuinMesh a = build_ruin_mesh(unknown);
  const RuinMesh b = build_ruin_mesh(red);
  // Exact equality: if the facade colour fed the random draws, the positions would move as well.
  EXPECT_EQ(a.mesh.surfaces.at(0).positions, b.mesh.surfaces.at(0).positions);
  EXPECT_NE(a.mesh.surfaces.at(0).colors, b.mesh.surfaces.at(0).colors);
}

// Walls stand on the base level along the four sides of the footprint frame the grids use.
TEST(RuinMesh, WallsStandOnTheFootprintSides) {
  const struct {
    const char* name;
    double w, d, h, rot;
  } cases[] = {
      {"turned", 24, 10, 30, 0.6},
      {"turned back", 18, 30, 60, -2.2},
      {"thin", 0.6, 20, 12, 1.0},
      {"low", 9, 7, 4, 0.0},
  };
  for (const auto& c : cases) {
    // Each index gives another draw and another place, so the limits are tried on twenty ruins per
    // shape.
    for (int index = 0; index < 20; ++index) {
      RuinBuilding b = building(index, c.w, c.d, c.h);
      b.rot = c.rot;
      b.ground_y = 7.0;
      const FootprintFrame frame = FootprintFrame::of(b.x, b.z, b.rot);
      const double base = b.ground_y - 0.9;
      // Measured from the base, not the ground: with the base at 6.1, heights 30 and 60 both allow
      // walls up to 20.1, and height 4 up to 7.9.
      const double ruin_top = c.h >= 10 ? 14.0 : c.h >= 5 ? 3.4 : 1.8;
      int walls = 0;
      for (const RuinBox& box : boxes_of(build_ruin_mesh(b))) {
        if (box.piece != Piece::wall && box.piece != Piece::cap) continue;
        const GroundPoint at = frame.to_local(box.centre.x, box.centre.z);
        // A direction is only rotated into the frame, not shifted. The check below takes its
        // absolute value, since a box may face either way along its side.
        const GroundPoint own_x = {box.own_x.x * frame.cw + box.own_x.z * frame.sw,
                                   -box.own_x.x * frame.sw + box.own_x.z * frame.cw};
        // The x sides run along local x at z = ±d/2: for 24 x 10, z is ±5 and x within ±12. The
        // 1e-3 leaves room for float rounding at world coordinates of several hundred.
        const bool on_x_side = std::abs(std::abs(at.z) - c.d / 2) < 1e-3 && std::abs(at.x) <= c.w / 2;
        const bool on_z_side = std::abs(std::abs(at.x) - c.w / 2) < 1e-3 && std::abs(at.z) <= c.d / 2;
        ASSERT_TRUE(on_x_side || on_z_side) << c.name << " at " << at.x << ", " << at.z;
        // Along its side, turned by at most 0.05 rad.
        EXPECT_GT(std::abs(on_x_side ? own_x.x : own_x.z), std::cos(0.051)) << c.name;
        if (c.w < 1.0) {
          EXPECT_TRUE(on_z_side) << c.name << ": a side shorter than 1 m has no stubs";
        }
        if (box.piece == Piece::wall) {
          ++walls;
          EXPECT_NEAR(box.min_y, base, 1e-4) << c.name;
          EXPECT_LE(box.max_y, base + ruin_top + 1e-4) << c.name;
        }
      }
      // The thin shape keeps only its two long sides, so at most 10 walls instead of 20. Caps are
      // not counted.
      const int sides = c.w < 1.0 ? 2 : 4;
      EXPECT_LE(walls, 5 * sides) << c.name;
      EXPECT_GE(walls, 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace quarn
