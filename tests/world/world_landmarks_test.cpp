// The landmarks: which entries build, the shapes the edge cases name, the bridge's road, and the
// facade materials the stage registers.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/texture.h"
#include "world/landmark_mesh.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using LandmarksTest = WorldTest;

// An empty mesh returns -1e9, which fails the height checks that use this.
float top_of(const MeshBuilder& b) {
  float top = -1e9f;
  for (const glm::vec3& p : b.verts()) top = std::max(top, p.y);
  return top;
}

TEST_F(LandmarksTest, EveryKindBuildsAndUnknownEntriesAreIgnored) {
  FixtureCity city(dir_);
  const char* kinds[] = {"empire_state", "chrysler", "one_vanderbilt", "bofa", "30rock", "432park", "transamerica",
                         "salesforce", "tmg", "cocoon", "docomo", "coit", "ferry_building"};
  // Only kind and position are given, so each building has to come out of its default sizes.
  for (const char* kind : kinds) {
    const auto lm = Landmark::read({{"kind", kind}, {"x", 1000}, {"z", 1000}});
    ASSERT_TRUE(lm) << kind;
    const auto model = LandmarkMesh::build(*lm, city.map);
    ASSERT_TRUE(model && !model->mesh.is_empty()) << kind;
    EXPECT_TRUE(model->facade) << kind;
    // Every part stands on the base sunk 2 m into the ground.
    float bottom = 1e9f;
    for (const glm::vec3& p : model->mesh.verts()) bottom = std::min(bottom, p.y);
    EXPECT_NEAR(bottom, city.map.gy(1000, 1000) - 2.0, 1e-3) << kind;
  }
  // An unknown kind, a missing kind, a bare string and an array must all come back as an empty
  // result, so one bad entry cannot stop the others from being built.
  for (const Json& bad : {Json{{"kind", "eiffel"}}, Json{{"x", 3}}, Json("empire_state"), Json::array()}) {
    EXPECT_FALSE(Landmark::read(bad)) << bad.dump();
  }
  // The default turn is the rounded number itself. The exact -pi / 2 differs from it by about 4e-6
  // and would fail this tolerance.
  EXPECT_NEAR(Landmark::read({{"kind", "ferry_building"}})->rot, -1.5708, 1e-9);
}

TEST_F(LandmarksTest, TheNamedShapesHaveTheirSizes) {
  FixtureCity city(dir_);
  const double base = city.map.gy(1000, 1000) - 2.0;
  // Without sizes: 380 m, the mast's tip box reaching h + 42 m.
  const auto empire = LandmarkMesh::build(*Landmark::read({{"kind", "empire_state"}, {"x", 1000}, {"z", 1000}}), city.map);
  EXPECT_NEAR(top_of(empire->mesh), base + 380.0 + 42.0, 1e-3);
  // 432 Park: 31 floor bands of 1 m, marked plain (alpha 0), at i/34 of the height.
  const auto park = LandmarkMesh::build(*Landmark::read({{"kind", "432park"}, {"x", 1000}, {"z", 1000}}), city.map);
  std::set<int> band_floors;
  const auto& v = park->mesh.verts();
  const auto& c = park->mesh.cols();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double up = v[i].y - base;
    // One floor step is 426 / 34 = 12.53 m, and a 1 m band covers only 0.08 of that, so both of
    // its edges round to the same floor number. The limit of 0.93 * 426 = 396.2 m lies above floor
    // 31 at 388.4 m and keeps plain vertices higher up out of the set.
    if (c[i].a == 0.0f && up < 0.93 * 426.0) band_floors.insert(static_cast<int>(std::lround((up + 0.5) * 34.0 / 426.0)));
  }
  // 31 distinct whole numbers with 1 as the smallest and 31 as the largest leave no room for a
  // gap.
  EXPECT_EQ(band_floors.size(), 31u);
  EXPECT_EQ(*band_floors.begin(), 1);
  EXPECT_EQ(*band_floors.rbegin(), 31);
  // The cocoon's shell faces outward.
  const auto cocoon = LandmarkMesh::build(*Landmark::read({{"kind", "cocoon"}, {"x", 1000}, {"z", 1000}}), city.map);
  for (std::size_t i = 0; i < cocoon->mesh.verts().size(); ++i) {
    // The reference point is on the tower's axis at the vertex's own height, so the vector is
    // horizontal and only the sideways part of the normal is tested.
    const glm::vec3 out = cocoon->mesh.verts()[i] - glm::vec3(1000.0f, cocoon->mesh.verts()[i].y, 1000.0f);
    ASSERT_GT(glm::dot(cocoon->mesh.norms()[i], out), 0.0f) << i;
  }
}

TEST_F(LandmarksTest, TheBridgeNeedsALongEnoughSpecialRoad) {
  FixtureCity city(dir_);
  struct Case {
    Json roads;
    bool built;
  };
  // In the third case the road of 1800 m has two points and loses to the one of 40 m with three,
  // which is then too short for a bridge. The fourth road is 1600 m long.
  const Case cases[] = {
      {Json::array(), false},
      {Json::array({{{"pts", {{1000, 1000}, {1000, 1040}}}}}), false},
      // The longest road by points wins over a longer one with fewer points.
      {Json::array({{{"pts", {{500, 100}, {500, 1900}}}}, {{"pts", {{1000, 1000}, {1000, 1020}, {1000, 1040}}}}}), false},
      {Json::array({{{"pts", {{1000, 1800}, {1000, 1000}, {1000, 200}}}}}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LandmarkMesh::golden_gate(c.roads, city.map).has_value(), c.built) << c.roads.dump();
  }
  const auto bridge = LandmarkMesh::golden_gate(cases[3].roads, city.map);
  // The towers stand 112 m over the deck: the caps reach past them, the deck arches by point index.
  const double deck0 = std::max(8.0, std::max(city.map.gy(1000, 1800), city.map.gy(1000, 200)) + 4.0);
  // The deck starts 4 m above the higher of the road's two ends, and at 8 m or more. The two
  // limits are 16.8 m apart, which leaves room for the arch and the caps without fixing their
  // exact heights.
  EXPECT_GT(top_of(bridge->mesh), deck0 + 2.0 + 112.0);
  EXPECT_LT(top_of(bridge->mesh), deck0 + 2.0 + 10.8 + 112.0 + 6.0);
}

TEST_F(LandmarksTest, TheStageRegistersFacadesThatGoDarkUnderTheTerminalPreset) {
  FixtureCity city(dir_);
  // Only the Empire State and Coit entries give a node here: the unknown kind is skipped, and the
  // bridge entry alone, without a suitable road, builds nothing. That is why two facades are
  // expected below.
  city.map.meta.landmarks = Json::array({{{"kind", "empire_state"}, {"x", 1000}, {"z", 1000}},
                                         {{"kind", "stonehenge"}, {"x", 900}, {"z", 900}},
                                         {{"kind", "golden_gate"}},
                                         {{"kind", "coit"}, {"x", 1200}, {"z", 1200}}});
  Json settings = Json::object();
  settings["map_time_manhattan"] = "terminal";
  set_settings(settings);
  World& world = enter(&city.map);
  EXPECT_TRUE(world.find_child("Landmark_empire_state"));
  EXPECT_TRUE(world.find_child("Landmark_coit"));
  EXPECT_FALSE(world.find_child("Landmark_golden_gate"));
  const auto* tower = dynamic_cast<const MeshInstance3D*>(world.find_child("Landmark_empire_state"));
  ASSERT_TRUE(tower);
  EXPECT_TRUE(tower->cast_shadow);
  // The count adds up over all calls of the lambda, so it is compared right after the first one.
  // It also proves that the loop visited materials at all, since with none of them the checks
  // inside would never run.
  int facades = 0;
  const auto emissive = [&](float expected) {
    world.registries().landmark_mats.for_each([&](Material& m, int) {
      EXPECT_EQ(std::get<float>(*m.uniform("u_emissive")), expected);
      // This only asks that the uniform exists; its value is the subject of the next test.
      EXPECT_TRUE(m.uniform("u_use_city_refl"));
      ++facades;
    });
  };
  emissive(0.0f);
  EXPECT_EQ(facades, 2);
  world.apply_time_preset("night");
  emissive(1.0f);
  world.apply_time_preset("terminal");
  emissive(0.0f);
}

TEST_F(LandmarksTest, FacadesTakeTheReflectionImageOfTheirCityAndTime) {
  // The packaged data folder holds an image per city map and time of day; "lite" reads none.
  struct Case {
    const char* map;
    const char* art;
    bool bound;
  };
  // The three cases are an image that is used, an image that the lite setting leaves unread, and a
  // map that has no image.
  for (const Case c : {Case{"tokyo", "full", true}, Case{"tokyo", "lite", false}, Case{"fixture", "full", false}}) {
    FixtureCity city(dir_ / c.map / c.art, c.map);
    city.map.meta.landmarks = Json::array({{{"kind", "tmg"}, {"x", 1000}, {"z", 1000}}});
    set_settings({{"art_fx", c.art}, {"map_time_tokyo", "golden"}});
    World& world = enter(&city.map);
    const auto image = [&] {
      std::shared_ptr<Texture> seen;
      world.registries().landmark_mats.for_each([&](Material& m, int) {
        // The flag must agree with the texture slot: 1 with an image bound, 0 without one.
        EXPECT_EQ(std::get<float>(*m.uniform("u_use_city_refl")), c.bound ? 1.0f : 0.0f) << c.map << " " << c.art;
        const auto found = m.textures().find("tCityRefl");
        seen = found == m.textures().end() ? nullptr : found->second;
      });
      return seen;
    };
    const std::shared_ptr<Texture> golden = image();
    EXPECT_EQ(golden != nullptr, c.bound) << c.map << " " << c.art;
    // Without an image there is no texture to measure, and the pointer below would be null.
    if (!c.bound) continue;
    EXPECT_EQ(golden->width(), 512);
    EXPECT_EQ(golden->height(), 256);
    EXPECT_FALSE(golden->repeat) << "the top row must not wrap onto the bottom one";
    world.apply_time_preset("night");
    const std::shared_ptr<Texture> night = image();
    ASSERT_TRUE(night);
    EXPECT_NE(night, golden);
    world.apply_time_preset("golden");
    // Pointers are compared, so going back to golden must return the same texture object after
    // night has taken its place, not a second copy with equal pixels.
    EXPECT_EQ(image(), golden) << "cached by path";
  }
}

}  // namespace
}  // namespace quarn
