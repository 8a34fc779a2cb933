// The city's buildings: the tier rule and shell colours shared with the city tools, the position
// hash, and the box city the buildings stage puts under the world.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "world/baked_vertex_coding.h"
#include "world/building_shell.h"
#include "world/roof_hash.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using BuildingsTest = WorldTest;

// Appends one record of six floats to the flat list, so a building's index is its place in the
// order of calls. The colour and roof lists hold three bytes per building and the style list one,
// in that same order.
void add_building(MapData& map, float x, float z, float w, float d, float rot, float h) {
  map.builds.insert(map.builds.end(), {x, z, w, d, rot, h});
}

// The cases sit on both sides of each change: 0.5 m gives nothing and 0.6 m one box, 55 m one and
// 56 m two, 110 m two and 111 m three. Two tiers split the height 80 to 20, three split it 72 to
// 16 to 12: for 111 m that is 79.92, 17.76 and 13.32, each starting where the one below ends.
TEST(ShellTiers, HeightsPickOneTwoOrThreeStackedBoxes) {
  struct Case {
    double h;
    std::vector<ShellTier> tiers;
  };
  const Case cases[] = {
      {0.5, {}},
      {0.6, {{0.0, 0.6, 1.0}}},
      {55.0, {{0.0, 55.0, 1.0}}},
      {56.0, {{0.0, 44.8, 1.0}, {44.8, 11.2, 0.78}}},
      {110.0, {{0.0, 88.0, 1.0}, {88.0, 22.0, 0.78}}},
      {111.0, {{0.0, 79.92, 1.0}, {79.92, 17.76, 0.78}, {97.68, 13.32, 0.56}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    const std::vector<ShellTier> tiers = shell_tiers(c.h);
    // The count must match before the loop indexes both lists.
    ASSERT_EQ(tiers.size(), c.tiers.size());
    for (std::size_t i = 0; i < tiers.size(); ++i) {
      EXPECT_NEAR(tiers[i].bottom, c.tiers[i].bottom, 1e-9);
      EXPECT_NEAR(tiers[i].height, c.tiers[i].height, 1e-9);
      EXPECT_DOUBLE_EQ(tiers[i].scale, c.tiers[i].scale);
    }
  }
}

// Two buildings; which of their lists reach far enough decides what each is drawn with.
TEST(ShellLook, ListsThatFallShortGiveTheDefaults) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> colors, roofs, styles;
    double brightness;
    glm::dvec3 facade1, roof1;
    int style0, style1;
  };
  const glm::dvec3 default_facade(0.72, 0.70, 0.66);
  const glm::dvec3 default_roof(0.45, 0.44, 0.42);
  // Divided by 255, the second building's bytes 102, 204, 255 are 0.4, 0.8 and 1.0, the colours
  // expected below. At brightness 1.5 they become 0.6, 1.2 and 1.5, and the last two are capped at
  // 1.
  const std::vector<std::uint8_t> both_colors = {255, 0, 51, 102, 204, 255};
  const Case cases[] = {
      {"every list full", both_colors, both_colors, {1, 3}, 1.0, {0.4, 0.8, 1.0}, {0.4, 0.8, 1.0}, 1, 3},
      {"a style byte above 4 is 4",
       both_colors,
       both_colors,
       {7, 255},
       1.0,
       {0.4, 0.8, 1.0},
       {0.4, 0.8, 1.0},
       4,
       4},
      {"no lists", {}, {}, {}, 1.0, default_facade, default_roof, 2, 2},
      {"lists for the first building only",
       {255, 0, 51},
       {255, 0, 51},
       {1},
       1.0,
       default_facade,
       default_roof,
       2,
       2},
      {"brighter, capped at 1", both_colors, both_colors, {}, 1.5, {0.6, 1.0, 1.0}, {0.6, 1.0, 1.0}, 2, 2},
      {"darker, defaults too", {}, {}, {}, 0.5, default_facade * 0.5, default_roof * 0.5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapData map;
    // With two buildings a full colour or roof list has six bytes and a full style list two. A
    // shorter list is dropped as a whole: in the case with lists for the first building only, even
    // that building gets style 2 and not its own 1.
    add_building(map, 0, 0, 10, 10, 0, 20);
    add_building(map, 50, 0, 10, 10, 0, 20);
    map.colors = c.colors;
    map.roofs = c.roofs;
    map.styles = c.styles;
    const ShellLook first = shell_look(map, 0, c.brightness);
    const ShellLook second = shell_look(map, 1, c.brightness);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(second.facade[k], c.facade1[k], 1e-9) << k;
      EXPECT_NEAR(second.roof[k], c.roof1[k], 1e-9) << k;
    }
    EXPECT_EQ(first.style, c.style0);
    EXPECT_EQ(second.style, c.style1);
  }
}

// The alpha is (style + 0.5) / 5, the middle of each fifth. Style 4 travels as 0.9, and 0.9 x 5 =
// 4.5 floors back to 4, so a small rounding error on the way cannot turn one style into its
// neighbour.
TEST(ShellLook, StyleCodesTravelAsTenthsBetweenTheCodes) {
  for (int style = 0; style <= 4; ++style)
    EXPECT_NEAR(BakedVertexCoding::style_alpha(style), 0.1 + 0.2 * style, 1e-12);
  EXPECT_EQ(static_cast<int>(std::floor(BakedVertexCoding::style_alpha(4) * 5.0)), 4);
}

TEST(RoofHash, StaysBelowOneAndRepeats) {
  double low = 1.0, high = 0.0;
  for (double x = -30000.0; x <= 30000.0; x += 731.3) {
    for (double z = -30000.0; z <= 30000.0; z += 977.1) {
      for (int k = 0; k < 4; ++k) {
        const double value = _roof_hash(x, z, k);
        // The range checks are fatal, so a broken hash stops at its first bad value and does not
        // report thousands of them.
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        EXPECT_EQ(value, _roof_hash(x, z, k));
        low = std::min(low, value);
        high = std::max(high, value);
      }
    }
  }
  // Staying in range is not enough, since a constant would pass; the values must also come close
  // to both ends.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
  // Where the sine is a hair below zero the fraction would round up to exactly 1.
  EXPECT_LT(_roof_hash(-1e-20, 0.0), 1.0);
  // The third argument gives one position several independent-looking values, so it has to change
  // the result.
  EXPECT_NE(_roof_hash(100.0, 200.0, 0), _roof_hash(100.0, 200.0, 1));
}

// Null when the world has no box city, which the last test relies on.
const MultiMeshInstance3D* fallback_city(const World& world) {
  return dynamic_cast<const MultiMeshInstance3D*>(world.find_child("FallbackCity"));
}

// A box's own x axis (width) and z axis (depth) in the world, and its centre.
struct PlacedBox {
  glm::vec3 x_axis, y_axis, z_axis, centre;
};
// Columns 0 to 2 of the matrix are the box's axes, scaled by its size, and column 3 is its centre.
// The length of an axis is therefore the box's extent along it.
PlacedBox placed(const MultiMesh& instances, std::size_t index) {
  const glm::mat4& m = instances.instance_transform(index);
  return {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2]), glm::vec3(m[3])};
}

TEST_F(BuildingsTest, EachBuildingStandsAsItsTiersSunkIntoTheGround) {
  FixtureCity city(dir_);
  MapData& map = city.map;
  add_building(map, 1000, 1000, 40, 30, 0.5f, 111);  // on the hill top: three tiers
  add_building(map, 600, 1500, 20, 16, 0.0f, 0.5f);  // too low to draw
  add_building(map, 1500, 600, 24, 18, -1.0f, 56);   // two tiers
  map.colors = {255, 0, 0, 1, 2, 3, 0, 255, 0};
  map.roofs = {10, 20, 30, 1, 2, 3, 0, 0, 255};
  map.styles = {7, 0, 1};
  World& world = enter(&map);
  const MultiMeshInstance3D* node = fallback_city(world);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->cast_shadow);
  const MultiMesh& instances = *node->multimesh;
  // Three tiers, none and two make five instances. They follow building order with tiers from the
  // bottom up, so 0 to 2 belong to the first building and 3 and 4 to the third.
  ASSERT_EQ(instances.instance_count(), 5u);

  // The foot lies 2.5 m below the ground height at the building's centre, and tier bottoms count
  // from there. The second tier's centre is thus 79.92 + 17.76 / 2 = 88.8 m above this base.
  const double base = map.gy(1000, 1000) - 2.5;
  const float heights[] = {79.92f, 17.76f, 13.32f};
  const float bottoms[] = {0.0f, 79.92f, 97.68f};
  const float scales[] = {1.0f, 0.78f, 0.56f};
  for (std::size_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const PlacedBox box = placed(instances, t);
    EXPECT_NEAR(box.centre.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(box.centre.z, 1000.0f, 1e-3f);
    EXPECT_NEAR(box.centre.y, base + bottoms[t] + heights[t] / 2.0f, 1e-3f);
    EXPECT_NEAR(glm::length(box.y_axis), heights[t], 1e-3f);
    // The width runs along (cos rot, 0, -sin rot), the depth along (sin rot, 0, cos rot).
    const glm::vec3 along_x = glm::vec3(std::cos(0.5f), 0.0f, -std::sin(0.5f)) * 40.0f * scales[t];
    const glm::vec3 along_z = glm::vec3(std::sin(0.5f), 0.0f, std::cos(0.5f)) * 30.0f * scales[t];
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(box.x_axis[k], along_x[k], 1e-3f);
      EXPECT_NEAR(box.z_axis[k], along_z[k], 1e-3f);
    }
    EXPECT_EQ(instances.instance_color(t), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The custom data packs the roof colour into r, g and b and the style code into a.
    const glm::vec4 custom = instances.instance_custom(t);
    EXPECT_NEAR(custom.r, 10.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(custom.b, 30.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(custom.a, 0.9f, 1e-6f);  // style byte 7, drawn as 4
  }
  const PlacedBox low = placed(instances, 3);
  EXPECT_NEAR(low.centre.y, map.gy(1500, 600) - 2.5 + 44.8 / 2.0, 1e-3);
  EXPECT_NEAR(placed(instances, 4).centre.y, map.gy(1500, 600) - 2.5 + 44.8 + 11.2 / 2.0, 1e-3);
  EXPECT_NEAR(instances.instance_custom(4).a, 0.3f, 1e-6f);
  // Green is the third building's own colour: the undrawn one in between still takes up its
  // entries in the lists, so colours go by building index and not by instance.
  EXPECT_EQ(instances.instance_color(4), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

  const std::shared_ptr<Material>& material = instances.mesh->surface(0).material;
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader_name, "building");
  // The window glow is the sole uniform, so anything further set on this material breaks the test.
  ASSERT_EQ(material->uniforms().size(), 1u);
  const auto glow = material->uniform("u_window_glow");
  ASSERT_TRUE(glow.has_value());
  EXPECT_FLOAT_EQ(std::get<float>(*glow), static_cast<float>(world.style().number("window_glow")));
  // The box city keeps its build-time look: its material is not among the style's.
  EXPECT_EQ(world.registries().bld_mats.live_count(), 0u);
  EXPECT_FALSE(world.baked_ok());
}

TEST_F(BuildingsTest, ShortListsAndTheStylesBrightnessReachEveryBox) {
  // The legacy map takes the map's own style last, with no time of day above it.
  FixtureCity city(dir_, "legacy");
  city.map.is_legacy = true;
  add_building(city.map, 800, 800, 20, 20, 0.0f, 30);
  add_building(city.map, 900, 800, 20, 20, 0.0f, 30);
  // Six bytes cover both buildings, so the facades keep their own colours while the roofs fall
  // back; each list is judged by itself.
  city.map.colors = {200, 100, 50, 200, 100, 50};
  city.map.roofs = {0, 0, 0};  // covers one building of two: the default for both
  city.map.meta.style = Json{{"bld_brightness", 1.5}};
  const MultiMesh& instances = *fallback_city(enter(&city.map))->multimesh;
  ASSERT_EQ(instances.instance_count(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const glm::vec4 color = instances.instance_color(i);
    EXPECT_FLOAT_EQ(color.r, 1.0f);  // 200 / 255 x 1.5, capped
    EXPECT_NEAR(color.g, 100.0f / 255.0f * 1.5f, 1e-6f);
    const glm::vec4 custom = instances.instance_custom(i);
    // Brightness also scales the default roof colour: 0.45 x 1.5 = 0.675.
    EXPECT_NEAR(custom.r, 0.45f * 1.5f, 1e-6f);
    EXPECT_NEAR(custom.a, 0.5f, 1e-6f);  // no style list: style 2
  }
}

TEST_F(BuildingsTest, TheLegacyMapHasItsBoxCityAndAMapWithoutBuildingsNone) {
  FixtureCity legacy(dir_, "legacy");
  legacy.map.is_legacy = true;
  add_building(legacy.map, 500, 500, 30, 30, 0.0f, 12);
  const MultiMeshInstance3D* node = fallback_city(enter(&legacy.map));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->multimesh->instance_count(), 1u);

  FixtureCity empty(dir_);
  // At 0.4 m the building is below the 0.6 m that gets a tier. With no box left to draw there is
  // no node at all, not one with zero instances.
  add_building(empty.map, 500, 500, 30, 30, 0.0f, 0.4f);
  EXPECT_EQ(fallback_city(enter(&empty.map)), nullptr);
  EXPECT_EQ(fallback_city(enter(nullptr)), nullptr);
}

}  // namespace
}  // namespace quarn
