// The ground, the outer world, the objective markers and the debris: their geometry, and what the
// stages put under the world.

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "core/rng.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "sim/objective.h"
#include "world/objective_marker.h"
#include "world/outer_world.h"
#include "world/terrain_mesh.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using GroundTest = WorldTest;

// Every triangle runs clockwise as seen from above, the renderer's front: its upper side is drawn.
void expect_faces_up(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices) {
  // Each step of the loop reads three indices, so a count that is not a multiple of three would
  // run past the end. A failed assertion leaves only this helper, and the calling test goes on.
  ASSERT_EQ(indices.size() % 3, 0u);
  std::size_t down = 0;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    const glm::vec3& a = positions[indices[t]];
    const glm::vec3& b = positions[indices[t + 1]];
    const glm::vec3& c = positions[indices[t + 2]];
    // With y up, a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) runs clockwise from above and its
    // cross product is (0, -1, 0). A front face therefore has a negative y. Vertical and zero-area
    // triangles give 0 and count as wrong too.
    if (glm::cross(b - a, c - a).y >= 0.0f) ++down;
  }
  EXPECT_EQ(down, 0u) << "of " << indices.size() / 3 << " triangles";
}

// Null means either that no child has the name or that it has another type. Expecting null is
// therefore a test for absence only with T = Node, which fits a child of whatever type.
template <class T>
const T* child_named(const Node& node, std::string_view name) {
  return dynamic_cast<const T*>(node.find_child(name));
}

TEST_F(GroundTest, TheTerrainFollowsTheHeightFunctionAndFacesUp) {
  FixtureCity city(dir_);
  const Surface terrain = terrain_surface(city.map, CITY_TERRAIN_SEG);
  // 224 cells a side need 225 points a side. This is an assertion because the fixed indices below
  // would read outside a smaller grid.
  ASSERT_EQ(terrain.positions.size(), 225u * 225u);
  EXPECT_EQ(terrain.indices.size(), 224u * 224u * 6u);
  expect_faces_up(terrain.positions, terrain.indices);
  // The last point is the corner at the largest x and z, so the grid starts at the origin corner
  // and its texture coordinates end at (1, 1).
  const glm::vec3 corner = terrain.positions.back();
  EXPECT_FLOAT_EQ(corner.x, 2000.0f);
  EXPECT_FLOAT_EQ(corner.z, 2000.0f);
  EXPECT_FLOAT_EQ(corner.y, static_cast<float>(city.map.gy(2000, 2000)));
  EXPECT_EQ(terrain.uv0.back(), glm::vec2(1.0f, 1.0f));
  // Points are stored row by row, 225 to a row. Cells are 2000 / 224 = 8.93 m wide, so row 112,
  // column 112 lies at exactly (1000, 1000).
  const glm::vec3 middle = terrain.positions[112 * 225 + 112];
  EXPECT_FLOAT_EQ(middle.y, static_cast<float>(city.map.gy(1000, 1000)));
  // On the hillside east of the top the ground falls away toward +x: the normal leans that way.
  const glm::vec3 slope = terrain.normals[112 * 225 + 150];
  // Column 150 of the middle row lies at x = 150 * 2000 / 224, about 1339 m. A normal that ignored
  // the slope would point straight up and have x = 0.
  EXPECT_GT(slope.x, 0.01f);
  EXPECT_NEAR(glm::length(slope), 1.0f, 1e-5f);
}

TEST_F(GroundTest, TheOuterSkirtMeetsTheTerrainAtTheEdgeAndLiesFlatFrom180MetresOut) {
  FixtureCity city(dir_, "manhattan", 20000.0);
  const double skirt_y = -1.5;
  const Surface skirt = outer_skirt_surface(city.map, skirt_y);
  // The extra row is the one on the map's edge itself; each entry of SKIRT_ROWS adds one farther
  // out. Vertices are ordered by side, then row, then point along the row, and the index
  // arithmetic below relies on that.
  constexpr std::size_t rows = SKIRT_ROWS.size() + 1;
  ASSERT_EQ(skirt.positions.size(), 4 * rows * SKIRT_POINTS);
  expect_faces_up(skirt.positions, skirt.indices);
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    const std::size_t strip = static_cast<std::size_t>(side) * rows * SKIRT_POINTS;
    for (std::size_t p = 0; p < SKIRT_POINTS; ++p) {
      const glm::vec3& edge = skirt.positions[strip + p];
      // Sides 0 and 1 run along x, sides 2 and 3 along z, so the coordinate along the side is
      // picked to match. The skirt's first row must have the ground height of the same edge point,
      // or a gap would open between it and the terrain.
      const OuterPoint point = outer_point(side, 0.0, side < 2 ? edge.x : edge.z, 20000.0);
      EXPECT_FLOAT_EQ(edge.y, static_cast<float>(city.map.gy(point.edge.x, point.edge.z)));
      for (std::size_t row = 4; row < rows; ++row) {  // 320 m out and beyond
        EXPECT_FLOAT_EQ(skirt.positions[strip + row * SKIRT_POINTS + p].y, -1.5f);
      }
    }
    // The last row lies 2.4 map widths (48 km) out; the strip runs 0.72 of that past each corner.
    const glm::vec3 far_first = skirt.positions[strip + (rows - 1) * SKIRT_POINTS];
    // The sides face -z, +z, -x and +x in that order. The distance is measured straight out from
    // the side's own edge, which lies at 0 or at 20000.
    const float out = side == 0   ? -far_first.z
                      : side == 1 ? far_first.z - 20000.0f
                      : side == 2 ? -far_first.x
                                  : far_first.x - 20000.0f;
    EXPECT_FLOAT_EQ(out, 48000.0f);
    EXPECT_FLOAT_EQ(side < 2 ? far_first.x : far_first.z, -0.72f * 48000.0f);
  }
  // Texture coordinates are world x and z over the map size, the scale on which the terrain's far
  // corner is (1, 1). The ground image thus continues across the edge without a jump.
  EXPECT_EQ(skirt.uv0[0], glm::vec2(skirt.positions[0].x, skirt.positions[0].z) / 20000.0f);
}

TEST_F(GroundTest, DistantBoxesStandSunkOnTheLandSidesAndNeverOnAWaterSide) {
  FixtureCity city(dir_, "manhattan", 20000.0);
  Rng rng(7331);
  const std::vector<glm::mat4> boxes = distant_box_transforms(city.map, -1.5, rng);
  EXPECT_LE(boxes.size(), 480u);
  // The western side is all water and gets none; the two sides that run along it lose the tries
  // whose edge point lies in it.
  EXPECT_GE(boxes.size(), 3u * DISTANT_BOX_TRIES - 12u);
  for (const glm::mat4& box : boxes) {
    // The fourth column of the transform is its translation, here the box's centre. The length of
    // the second column is the box's height, whichever way the box is turned.
    const glm::vec3 centre(box[3]);
    EXPECT_GE(centre.x, 0.0f) << "a box beyond the western water side";
    // For a box beyond one side, that side's distance is the positive one and wins the maximum: a
    // centre at x = 20500, z = 10000 gives -10000, -10000 and 500, so 500. The western distance is
    // left out because the check above has already ruled that side out.
    const float out = std::max({-centre.z, centre.z - 20000.0f, centre.x - 20000.0f});
    EXPECT_GE(out, 40.0f);
    EXPECT_LT(out, 1240.0f);
    // Clamping the centre to the map gives the nearest point on its edge, (20000, 10000) for a
    // centre at (20500, 10000). Water at that point rules a box out, whatever lies farther away.
    const glm::vec2 edge(std::clamp(centre.x, 0.0f, 20000.0f), std::clamp(centre.z, 0.0f, 20000.0f));
    EXPECT_FALSE(city.map.is_water(edge.x, edge.y));
    const float height = glm::length(glm::vec3(box[1]));
    EXPECT_GE(height, 14.0f);
    EXPECT_LT(height, 54.0f * 2.8f);
    // From 180 m out the base is flat at the skirt's height; the foot is sunk 3 m under it.
    if (out >= 180.0f) {
      EXPECT_NEAR(centre.y - height / 2.0f, -1.5f - 3.0f, 0.02f);
    }
  }
  // The first generator has been used by the call above, so a repeat needs a new one with the same
  // seed. The transforms must then match exactly, in value and in order.
  Rng again(7331);
  EXPECT_EQ(distant_box_transforms(city.map, -1.5, again), boxes);
}

TEST_F(GroundTest, TheCityGroundUsesTheMapsImagesAndTheLegacyGroundLiesOnOnePlane) {
  // The setting has to be written before the world is entered. The last check of this test reads
  // it back from the second world, to show that falling back to the legacy ground leaves the time
  // of day alone.
  set_settings({{"map_time_manhattan", "golden"}});
  FixtureCity city(dir_);
  World& world = enter(&city.map);
  const auto* terrain = child_named<MeshInstance3D>(world, "Terrain");
  ASSERT_NE(terrain, nullptr);
  EXPECT_FALSE(terrain->cast_shadow);
  const Surface& surface = terrain->mesh->surface(0);
  EXPECT_EQ(surface.positions.size(), 225u * 225u);
  EXPECT_EQ(surface.material->shader_name, "terrain_city");
  EXPECT_EQ(surface.material->textures().count("tGround"), 1u);
  // The mask holds data rather than colour, so an sRGB conversion on sampling would bend its
  // values.
  EXPECT_FALSE(surface.material->textures().at("tMask")->srgb);
  // This compares pointers: terrain and outer skirt must share one texture object, not hold two
  // copies of the same image.
  EXPECT_EQ(surface.material->textures().at("tGround"),
            world.registries().outer_skirt_mat.lock()->textures().at("tGround"));
  const auto* boxes = child_named<MultiMeshInstance3D>(world, "OuterCity");
  ASSERT_NE(boxes, nullptr);
  EXPECT_FALSE(boxes->cast_shadow);
  EXPECT_GT(boxes->multimesh->instance_count(), 0u);
  EXPECT_EQ(child_named<Node>(world, "Skirt"), nullptr);

  // The same city without its mask image: the legacy ground, the rest of the city stays.
  std::filesystem::remove(city.map.mask_path);
  World& maskless = enter(&city.map);
  const auto* plain = child_named<MeshInstance3D>(maskless, "Terrain");
  ASSERT_NE(plain, nullptr);
  // The legacy ground is a coarser grid than the city's: 192 cells a side instead of 224, hence
  // 193 points.
  EXPECT_EQ(plain->mesh->surface(0).positions.size(), 193u * 193u);
  EXPECT_EQ(plain->mesh->surface(0).material->shader_name, "terrain");
  EXPECT_EQ(child_named<Node>(maskless, "OuterSkirt"), nullptr);
  const auto* skirt = child_named<MeshInstance3D>(maskless, "Skirt");
  ASSERT_NE(skirt, nullptr);
  EXPECT_FALSE(skirt->cast_shadow);
  const Surface& plane = skirt->mesh->surface(0);
  expect_faces_up(plane.positions, plane.indices);
  EXPECT_FLOAT_EQ(plane.positions[0].y, -1.5f);
  EXPECT_FLOAT_EQ(skirt->mesh->aabb().size.x, 260000.0f);
  EXPECT_EQ(plane.material->kind, MaterialKind::Unshaded);
  EXPECT_EQ(maskless.style().text("time_preset"), "golden");
}

TEST(ObjectiveMarkerTest, AZoneGivesItsTurnedRectangleElseTheSquareOfTheRadius) {
  Objective square;
  square.x = 100;
  square.z = 200;
  square.r = 50;
  const auto corners = _zone_corners_world(square);
  // Corners 0 and 2 are opposite: (100 - 50, 200 - 50) and (100 + 50, 200 + 50).
  EXPECT_DOUBLE_EQ(corners[0].x, 50);
  EXPECT_DOUBLE_EQ(corners[0].z, 150);
  EXPECT_DOUBLE_EQ(corners[2].x, 150);
  EXPECT_DOUBLE_EQ(corners[2].z, 250);
  Objective zoned = square;
  const double turn = std::numbers::pi / 2;
  // The zone brings its own centre (1000, 1000), half sizes 40 and 10, and the angle in degrees
  // with its cosine and sine. It replaces the x, z and r that were copied from the square.
  zoned.zone = ObjectiveZone{1000, 1000, 40, 10, 90, std::cos(turn), std::sin(turn)};
  const auto turned = _zone_corners_world(zoned);
  // (-hw, -hd) turned a quarter: x' = cx + qx c - qz s, z' = cz + qx s + qz c.
  EXPECT_NEAR(turned[0].x, 1010, 1e-9);
  EXPECT_NEAR(turned[0].z, 960, 1e-9);
  EXPECT_NEAR(turned[1].x, 1010, 1e-9);
  EXPECT_NEAR(turned[1].z, 1040, 1e-9);
}

TEST(ObjectiveMarkerTest, EdgesAreCutIntoPiecesOfAtMost28MetresAndAtLeastTwo) {
  // The count is the length over 28 rounded up, but at least 2: 600 / 28 = 21.4 gives 22, 56 / 28
  // gives exactly 2, and 57 just spills into a third piece. 1 m would need one piece and still
  // gets two.
  for (const auto& [length, pieces] :
       std::vector<std::pair<double, int>>{{30, 2}, {600, 22}, {56, 2}, {57, 3}, {1, 2}}) {
    EXPECT_EQ(outline_pieces(length), pieces) << length;
  }
  // A 600 x 30 rectangle: two long edges of 22 pieces and two short of 2, ten triangles each (a band
  // and the tube's four long faces), and a degenerate edge draws nothing.
  const GroundHeight flat = [](double, double) { return 7.0; };
  const std::array<GroundPoint, 4> corners = {GroundPoint{0, 0}, GroundPoint{600, 0}, GroundPoint{600, 30},
                                              GroundPoint{0, 30}};
  EXPECT_EQ(objective_outline_mesh(corners, flat).triangle_count(), (22u + 2u + 22u + 2u) * 10u);
  const std::array<GroundPoint, 4> sliver = {GroundPoint{0, 0}, GroundPoint{0.2, 0}, GroundPoint{0.2, 30},
                                             GroundPoint{0, 30}};
  // The two edges of 0.2 m are dropped, which leaves the two of 30 m with 2 pieces each: 40
  // triangles.
  EXPECT_EQ(objective_outline_mesh(sliver, flat).triangle_count(), 2u * 2u * 10u);
  // The band lies 6 m above the ground, the tube reaches from 5 to 21 m.
  const CpuMesh mesh = objective_outline_mesh(corners, flat);
  float low = 1e9f, high = -1e9f;
  for (const glm::vec3& p : mesh.surfaces[0].positions) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // The ground is at 7 m, so the tube spans 7 + 5 = 12 to 7 + 21 = 28. The band at 13 m lies
  // inside that range and does not show in these limits.
  EXPECT_FLOAT_EQ(low, 12.0f);
  EXPECT_FLOAT_EQ(high, 28.0f);
}

TEST_F(GroundTest, MarkersTurnGreenForTheViewersSideAndSeeThroughUnderTerminal) {
  FixtureCity city(dir_);
  World& world = enter(&city.map, true);
  Objective a;
  a.id = "a";
  a.x = 800;
  a.z = 900;
  a.r = 120;
  Objective b = a;
  b.id = "b";
  b.zone =
      ObjectiveZone{1200, 1200, 60, 30, 30, std::cos(std::numbers::pi / 6), std::sin(std::numbers::pi / 6)};
  world.build_objectives({a, b});
  const Node* group = world.find_child("Objective a");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->child_count(), 6u);  // the outline, four beacons, the pole
  const auto* beacon = dynamic_cast<const MeshInstance3D*>(group->find_child("Beacon 0"));
  ASSERT_NE(beacon, nullptr);
  EXPECT_FALSE(beacon->cast_shadow);
  // Without a zone the first corner is (800 - 120, 900 - 120). The beacon is placed by its middle,
  // so half of its 86 m is added to put its foot on the ground; the pole below is placed at ground
  // height itself.
  EXPECT_NEAR(beacon->position.y, city.map.gy(680, 780) + 43.0, 1e-3);
  EXPECT_EQ(beacon->scale, glm::vec3(9, 86, 9));
  const auto* pole = dynamic_cast<const MeshInstance3D*>(group->find_child("Pole"));
  ASSERT_NE(pole, nullptr);
  EXPECT_NEAR(pole->position.y, city.map.gy(800, 900), 1e-3);
  EXPECT_FLOAT_EQ(pole->mesh->aabb().size.y, 170.0f);
  EXPECT_FLOAT_EQ(pole->mesh->aabb().size.x, 8.0f);

  // The registry holds a weak reference, so it has to be locked. The test keeps this one pointer
  // to the end, which means that owner and preset changes must alter the material in place: a
  // replacement would leave the old values here.
  const std::shared_ptr<Material> material = world.registries().obj_mats.at("a").lock();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->kind, MaterialKind::Unshaded);
  EXPECT_EQ(material->cull, CullMode::Disabled);
  EXPECT_FALSE(material->ambient_light);
  EXPECT_FALSE(material->receive_shadows);
  EXPECT_EQ(glm::vec3(material->albedo), World::marker_lost_color());
  EXPECT_EQ(beacon->material_override, material);

  struct Case {
    int owner;
    int viewer;
    glm::vec3 color;
  };
  // The colour depends on whether owner and viewer are equal, not on the owner's number: side 0 is
  // lost to viewer 1 but held for viewer 0.
  for (const Case& c : {Case{1, 1, World::marker_held_color()}, Case{0, 1, World::marker_lost_color()},
                        Case{0, 0, World::marker_held_color()}}) {
    world.set_objective_owner("a", c.owner, c.viewer);
    EXPECT_EQ(glm::vec3(material->albedo), c.color) << c.owner << " seen by " << c.viewer;
    EXPECT_EQ(material->albedo.a, 1.0f);
  }
  // An owner for an unknown id is ignored and must not add an entry to the registry.
  world.set_objective_owner("never built", 0, 0);
  EXPECT_EQ(world.registries().obj_mats.count("never built"), 0u);

  world.apply_time_preset("terminal");
  EXPECT_EQ(material->blend, BlendMode::Alpha);
  EXPECT_FALSE(material->depth_write);
  EXPECT_FLOAT_EQ(material->albedo.a, World::MARKER_TERMINAL_ALPHA);
  // Colour and transparency change independently: a new owner under terminal must keep the reduced
  // alpha, and leaving terminal must keep the colour set meanwhile while restoring alpha 1.
  world.set_objective_owner("a", 1, 0);
  EXPECT_EQ(glm::vec3(material->albedo), World::marker_lost_color());
  EXPECT_FLOAT_EQ(material->albedo.a, World::MARKER_TERMINAL_ALPHA);
  world.apply_time_preset("golden");
  EXPECT_EQ(material->blend, BlendMode::Opaque);
  EXPECT_TRUE(material->depth_write);
  EXPECT_EQ(material->albedo, glm::vec4(World::marker_lost_color(), 1.0f));

  // A marker built under terminal is see-through from the start.
  world.apply_time_preset("terminal");
  Objective c = a;
  c.id = "c";
  world.build_objectives({c});
  EXPECT_FLOAT_EQ(world.registries().obj_mats.at("c").lock()->albedo.a, World::MARKER_TERMINAL_ALPHA);
}

TEST_F(GroundTest, DebrisStandsSunkOnTheGroundOneInstancedMeshPerList) {
  FixtureCity city(dir_);
  World& bare = enter(&city.map);
  EXPECT_EQ(bare.find_child("Ruins"), nullptr);
  EXPECT_EQ(bare.find_child("Rubble"), nullptr);

  // Each box takes six numbers: x, z, width, depth, turn in radians and height. The 13 numbers
  // here make two whole boxes with one number left over.
  city.map.ruins = {500, 600, 20, 4, static_cast<float>(std::numbers::pi / 2),
                    12,  // turned a quarter
                    900, 900, 8,  8, 0,
                    5,   1};  // a trailing part of a box, ignored
  city.map.rubble = {1500, 1500, 6, 6, 0, 2};
  World& world = enter(&city.map);
  const auto* ruins = child_named<MultiMeshInstance3D>(world, "Ruins");
  ASSERT_NE(ruins, nullptr);
  EXPECT_TRUE(ruins->cast_shadow);
  ASSERT_EQ(ruins->multimesh->instance_count(), 2u);
  const Aabb first = ruins->multimesh->mesh->aabb().transformed(ruins->multimesh->instance_transform(0));
  // The quarter turn swaps the 20 m width and the 4 m depth in the world-aligned bounds. Sinking
  // moves the box down by 0.6 m without shortening it, so its height stays 12 m.
  EXPECT_NEAR(first.size.x, 4.0f, 1e-3f);
  EXPECT_NEAR(first.size.z, 20.0f, 1e-3f);
  EXPECT_NEAR(first.position.y, city.map.gy(500, 600) - 0.6, 1e-3);
  EXPECT_NEAR(first.size.y, 12.0f, 1e-3f);
  const Material& material = *ruins->multimesh->mesh->surface(0).material;
  EXPECT_EQ(material.kind, MaterialKind::Pbr);
  EXPECT_FLOAT_EQ(material.roughness, 1.0f);
  // The material stores linear colour, so the sRGB value has to be converted before the
  // comparison.
  EXPECT_EQ(glm::vec3(material.albedo), srgb_to_linear({0.42f, 0.4f, 0.36f}));
  const auto* rubble = child_named<MultiMeshInstance3D>(world, "Rubble");
  ASSERT_NE(rubble, nullptr);
  EXPECT_EQ(rubble->multimesh->instance_count(), 1u);

  // Fewer than six numbers make no box and no node.
  city.map.ruins = {1, 2, 3, 4, 5};
  city.map.rubble.clear();
  World& short_list = enter(&city.map);
  EXPECT_EQ(short_list.find_child("Ruins"), nullptr);
}

}  // namespace
}  // namespace quarn
