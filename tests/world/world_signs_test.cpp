// The signs, hero billboards and neon spill: where panels and billboards go, what they carry, and the
// spill grids and lights the stage makes and the live update keeps lit.

#include <gtest/gtest.h>

#include <set>

#include "core/rng.h"
#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "world/roof_hash.h"
#include "world/sign_layout.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using SignsTest = WorldTest;

// A building record at the first point east of x0 (along z = z0) whose centre hash passes `accept`.
template <class Accept>
std::vector<float> building_where(double x0, double z0, double w, double d, double h, Accept accept) {
  for (double x = x0;; x += 1.0) {
    if (accept(x, z0)) return {static_cast<float>(x), static_cast<float>(z0), static_cast<float>(w),
                               static_cast<float>(d), 0.0f, static_cast<float>(h)};
  }
}

SignZone zone_at(double x, double z, double r, int count) {
  SignZone zone;
  zone.x = x;
  zone.z = z;
  zone.r = r;
  zone.count = count;
  return zone;
}

TEST_F(SignsTest, WallPanelsFollowTheirCountsAndTheLowBuildingRule) {
  FixtureCity city(dir_);
  city.map.map_id = "fixture";
  // Three panels by its hash (H(200) of 0.77 or more), 40 m tall.
  city.map.builds = building_where(1000, 1000, 30, 20, 40, [](double x, double z) { return _roof_hash(x, z, 200) >= 0.78; });
  Rng rng(7);
  struct Case {
    int count;
    std::size_t panels;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{30, 3}}) {
    const auto signs = SignLayout::wall_signs(city.map, {zone_at(1000, 1000, 200, c.count)}, rng);
    EXPECT_EQ(signs.size(), c.panels) << "count " << c.count;
    for (const SignInstance& s : signs) {
      EXPECT_EQ(s.building, 0);
      EXPECT_FLOAT_EQ(s.size.z, 0.55f);
      EXPECT_GE(s.size.x, 5.0f);
      EXPECT_LE(s.size.x, 26.0f);
    }
  }
  // Out of reach, or no building of 9 m: nothing, and the visit still ends.
  EXPECT_TRUE(SignLayout::wall_signs(city.map, {zone_at(1500, 1500, 200, 10)}, rng).empty());
  city.map.builds[5] = 8.5f;
  EXPECT_TRUE(SignLayout::wall_signs(city.map, {zone_at(1000, 1000, 200, 10)}, rng).empty());
  // A 10 m building has all its panels or none, by H(240).
  for (const bool lit : {true, false}) {
    city.map.builds = building_where(1000, 1000, 30, 20, 10, [&](double x, double z) {
      return (_roof_hash(x, z, 240) <= 0.35) == lit && _roof_hash(x, z, 200) >= 0.78;
    });
    EXPECT_EQ(SignLayout::wall_signs(city.map, {zone_at(1000, 1000, 200, 30)}, rng).size(), lit ? 3u : 0u);
  }
}

TEST_F(SignsTest, PanelsHangOnTheWallTheyFace) {
  FixtureCity city(dir_);
  city.map.map_id = "fixture";
  city.map.builds = {1000, 1000, 30, 20, 0.4f, 60};
  Rng rng(3);
  const auto signs = SignLayout::wall_signs(city.map, {zone_at(1000, 1000, 200, 30)}, rng);
  ASSERT_FALSE(signs.empty());
  for (const SignInstance& s : signs) {
    // The panel's depth axis is the wall's outward normal; its centre 0.55 m outside the wall.
    const glm::vec3 normal(std::sin(s.yaw), 0.0f, std::cos(s.yaw));
    const glm::vec2 offset(s.centre.x - 1000.0f, s.centre.z - 1000.0f);
    const float out = glm::dot(offset, glm::vec2(normal.x, normal.z));
    // The +ax and -ax walls (yaw a quarter turn off the building's) stand 15 m out, the others 10 m.
    const bool x_face = std::abs(std::cos(s.yaw - 0.4f)) < 0.5f;
    EXPECT_NEAR(out, (x_face ? 15.0f : 10.0f) + 0.55f, 1e-3f) << s.yaw;
    EXPECT_GE(s.centre.y - city.map.gy(1000, 1000), 4.5f - 1e-3f);
  }
}

// A row of tall buildings around (1000, 1000), every one a billboard candidate.
void ring_of_towers(MapData& map, int n) {
  map.builds.clear();
  for (int i = 0; i < n; ++i) {
    const double a = i / static_cast<double>(n) * 6.2831853;
    for (const float v : {static_cast<float>(1000 + 120 * std::cos(a)), static_cast<float>(1000 + 120 * std::sin(a)),
                          30.0f, 30.0f, 0.0f, 80.0f}) {
      map.builds.push_back(v);
    }
  }
}

TEST_F(SignsTest, BillboardSlotsRoofCountsAndTheUsedSetDependOnTheCity) {
  FixtureCity city(dir_);
  ring_of_towers(city.map, 20);
  const std::vector<SignZone> zones = {zone_at(1000, 1000, 200, 10), zone_at(1010, 1000, 200, 10)};
  struct Case {
    const char* map;
    std::size_t boards_per_zone;  // boards and blades
    std::size_t roofs_per_zone;
  };
  // 8 slots: 8 boards and 4 blades; 5 slots on tokyo: 5 boards and 3 blades.
  for (const Case c : {Case{"manhattan", 12, 4}, Case{"tokyo", 8, 2}, Case{"sanfrancisco", 0, 0}}) {
    city.map.map_id = c.map;
    const auto signs = SignLayout::hero_billboards(city.map, zones);
    EXPECT_EQ(signs.size(), zones.size() * (c.boards_per_zone + c.roofs_per_zone)) << c.map;
    std::multiset<int> boards;
    std::size_t roofs = 0;
    for (const SignInstance& s : signs) {
      const bool roof = s.size.z == 1.2f;
      roofs += roof ? 1 : 0;
      if (s.size.z == 0.9f) boards.insert(s.building);
    }
    EXPECT_EQ(roofs, zones.size() * c.roofs_per_zone) << c.map;
    // Over both zones no building carries two hero billboards, though roof boards repeat buildings.
    for (const int b : boards) EXPECT_EQ(boards.count(b), 1u) << c.map << " building " << b;
  }
  // Twenty towers cannot fill a third zone's 8 slots after 16 were taken: 20 boards in all.
  city.map.map_id = "manhattan";
  std::size_t boards = 0;
  for (const SignInstance& s : SignLayout::hero_billboards(city.map, {zones[0], zones[1], zones[0]})) {
    boards += s.size.z == 0.9f ? 1 : 0;
  }
  EXPECT_EQ(boards, 20u);
}

TEST_F(SignsTest, TheStagesCarryBuildingCodesAndLightTheNeonAlike) {
  FixtureCity city(dir_);
  ring_of_towers(city.map, 12);
  city.map.meta.sign_zones = Json::array({{{"x", 1000}, {"z", 1000}, {"r", 200}, {"count", 20}}});
  Json settings = Json::object();
  settings["map_time_manhattan"] = "night";
  settings["art_fx"] = "full";
  set_settings(settings);
  World& world = enter(&city.map);
  for (const char* name : {"Signs", "HeroBillboards"}) {
    const auto* node = dynamic_cast<const MultiMeshInstance3D*>(world.find_child(name));
    ASSERT_TRUE(node) << name;
    EXPECT_FALSE(node->cast_shadow);
    for (std::size_t i = 0; i < node->multimesh->instance_count(); ++i) {
      const glm::vec4 custom = node->multimesh->instance_custom(i);
      EXPECT_GE(custom.x, 1.0f);
      EXPECT_LE(custom.x, 12.0f);
      EXPECT_EQ(custom.w, 1.0f);
    }
  }
  // The damage texture reaches the sign materials.
  world.set_building_damage_texture(std::vector<std::uint8_t>(512 * 256 * 4, 0), 512, 256);
  int signs = 0;
  world.registries().sign_mats.for_each([&](Material& m, double) {
    EXPECT_TRUE(m.textures().count("tDamage"));
    ++signs;
  });
  EXPECT_EQ(signs, 2);
  // The lights shine with neon_lights x 1.65 x their factor when built and after each live change.
  const auto expect_energy = [&](const char* when) {
    const double neon = world.style().number("neon_lights");
    ASSERT_EQ(world.registries().neon_lights.size(), 2u);
    for (const NeonLight& light : world.registries().neon_lights) {
      EXPECT_NEAR(light.light->energy, neon * 1.65 * light.energy_mult, 1e-4) << when;
      EXPECT_EQ(light.light->visible(), neon > 0.01) << when;
    }
  };
  EXPECT_GT(world.style().number("neon_lights"), 0.01);
  expect_energy("built at night");
  EXPECT_EQ(world.registries().neon_mats.live_count(), 1u);
  world.apply_time_preset("terminal");
  expect_energy("terminal");
  world.apply_time_preset("night");
  expect_energy("night again");
}

}  // namespace
}  // namespace quarn
