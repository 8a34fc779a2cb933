// The city drawn by the renderer under the headless GL driver: a baked block by day and at night, a
// destroyed building of it on the next frame (gone, its ruin in its place), and the box city with its
// roof gear and trees.

#include <gtest/gtest.h>


#include "arms/ruin_mesh.h"
#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/render/render_fixture.h"
#include "shell/scene_model_node.h"
#include "world/baked_city.h"
#include "world/shell_mesh.h"
#include "world_golden_fixture.h"

namespace quarn {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
const std::string kGolden = "tests/world/golden";
// The building the damage test destroys: the 101 m tower in the middle of the picture.
constexpr int kDestroyed = 1;

class CityGolden : public WorldGoldenTest {
 protected:
  // The fixture city with the block of twelve buildings and two trees; baked into one chunk (shells and
  // a roof box per building as street life, all but building `left_out`) or, without, as the box city.
  static std::unique_ptr<Scene> scene_at(std::string_view time, bool baked, int left_out = -1) {
    const std::string folder = baked ? "baked" + std::to_string(left_out) : "boxes";
    auto city = std::make_unique<FixtureCity>(user_dir_->path() / folder);
    MapData& map = city->map;
    add_block(map);
    map.trees = {1400.0f, 840.0f, 1.0f, 0.0f, 0.0f, 1480.0f, 850.0f, 1.2f, 1.0f, 3.0f};
    map.tree_n = 2;
    if (baked) {
      EXPECT_TRUE(bake(map, left_out).save(map.base_dir / "baked.res").ok);
    }
    std::unique_ptr<Scene> scene = enter(std::move(city), time);
    scene->camera->look_at_from({1600, 45, 760}, {1360, 55, 980});
    return scene;
  }

  static BakedCity bake(const MapData& map, int left_out) {
    const glm::dvec3 origin(1000, 0, 750);
    ShellMesh shells(origin);
    MeshBuilder props;
    props.use_uv2 = true;
    for (int i = 0; i < map.building_count(); ++i) {
      if (i == left_out) continue;
      const BuildingRecord b = building_record(map, i);
      const double base = map.gy(b.x, b.z) - SHELL_SINK;
      shells.tiers(b, ShellCoding::of(shell_look(map, i, 1.0), i, base, b.h));
      props.bid = static_cast<float>(i + 1);
      props.add_box(glm::vec3(b.x - origin.x, base + b.h * 0.72 + 1.5, b.z - origin.z), {6.0f, 3.0f, 6.0f},
                    MeshBuilder::yaw_rotation(static_cast<float>(b.rot)), {0.5f, 0.5f, 0.52f, 1.0f});
    }
    auto mesh = std::make_shared<Mesh>();
    EXPECT_TRUE(mesh->add_surface(shells.take(Material::make_shader("building_baked"))).ok);
    EXPECT_TRUE(
        mesh->add_surface(upload_mesh(props.build_mesh(), Material::make_pbr(0.85f, 0.12f))->surface(0)).ok);
    BakedCity city;
    city.version = BakedCity::BAKE_VERSION;
    city.city = "manhattan";
    city.chunk_size = 250.0;
    city.origins = {glm::vec3(origin)};
    city.bld = {mesh};
    city.trees = {nullptr};
    return city;
  }

  static RgbaImage draw(const Scene& scene) {
    return renderer_->render_to_image(*scene.world, *scene.camera, kWidth, kHeight);
  }
};

TEST_F(CityGolden, ABakedBlockByDayAndAtNight) {
  const std::unique_ptr<Scene> day = scene_at("golden", true);
  ASSERT_TRUE(day->world->baked_ok());
  const RgbaImage by_day = draw(*day);
  expect_matches_golden(by_day, "baked_block_golden", 12, 0.02, kGolden);
  const std::unique_ptr<Scene> night = scene_at("night", true);
  const RgbaImage at_night = draw(*night);
  expect_matches_golden(at_night, "baked_block_night", 12, 0.02, kGolden);
  night->world->registries().bld_mats.for_each(
      [](Material& m, int) { m.set_uniform("u_window_glow", 0.0f); });
  EXPECT_GT(bright_pixels(at_night), bright_pixels(draw(*night)) + kWidth * kHeight / 200)
      << "lit rooms at night";
}

// A building's damage texel read back as destroyed takes it away on the very next frame, and its ruin
// stands where it was.
TEST_F(CityGolden, ADestroyedBuildingIsGoneOnTheNextFrame) {
  const std::unique_ptr<Scene> scene = scene_at("golden", true);
  BuildingDamageWorld& damage = *scene->world;
  std::vector<std::uint8_t> texels(512 * 256 * 4, 0);
  for (int i = 0; i < 12; ++i) texels[static_cast<std::size_t>(i) * 4 + 3] = 255;
  damage.set_building_damage_texture(texels, 512, 256);
  damage.set_ruin_material("ruin", {"assets/destruction/ruin_color.jpg", "assets/destruction/ruin_normal.jpg",
                                    "assets/destruction/ruin_orm.jpg"});
  const RgbaImage intact = draw(*scene);
  texels[kDestroyed * 4] = 255;
  damage.upload_building_damage(texels);
  const BuildingRecord b = building_record(scene->city->map, kDestroyed);
  RuinBuilding ruin{kDestroyed,
                    b.x,
                    b.z,
                    b.w,
                    b.d,
                    b.rot,
                    b.h,
                    glm::vec3(0.6f, 0.56f, 0.5f),
                    scene->city->map.gy(b.x, b.z)};
  damage.add_ruin("ruin_" + std::to_string(kDestroyed), build_ruin_mesh(ruin).mesh);
  const RgbaImage destroyed = draw(*scene);
  EXPECT_GT(destroyed.differing_fraction(intact, 24), 0.03);
  expect_matches_golden(destroyed, "baked_block_destroyed", 12, 0.02, kGolden);
}

// Nor does it cast a shadow: seen from above, the block with the tower destroyed is the block baked
// without it, ground and neighbours in the sun where its shadow lay.
TEST_F(CityGolden, ADestroyedBuildingCastsNoShadowOnTheNextFrame) {
  const std::unique_ptr<Scene> scene = scene_at("golden", true);
  const std::unique_ptr<Scene> without = scene_at("golden", true, kDestroyed);
  for (const Scene* s : {scene.get(), without.get()}) s->camera->look_at_from({1330, 700, 620}, {1330, 0, 960});
  BuildingDamageWorld& damage = *scene->world;
  std::vector<std::uint8_t> texels(512 * 256 * 4, 0);
  for (int i = 0; i < 12; ++i) texels[static_cast<std::size_t>(i) * 4 + 3] = 255;
  damage.set_building_damage_texture(texels, 512, 256);
  const RgbaImage intact = draw(*scene);
  texels[kDestroyed * 4] = 255;
  damage.upload_building_damage(texels);
  const RgbaImage destroyed = draw(*scene);
  const RgbaImage never_there = draw(*without);
  EXPECT_GT(intact.differing_fraction(never_there, 24), 0.02) << "the tower and its shadow were in view";
  EXPECT_LT(destroyed.differing_fraction(never_there, 24), 0.001);
}

TEST_F(CityGolden, TheBoxCityWithItsRoofGearAndTrees) {
  const std::unique_ptr<Scene> scene = scene_at("golden", false);
  ASSERT_FALSE(scene->world->baked_ok());
  ASSERT_NE(scene->world->find_child("RoofUnits"), nullptr);
  ASSERT_NE(scene->world->find_child("TreeCanopies"), nullptr);
  expect_matches_golden(draw(*scene), "box_city_golden", 12, 0.02, kGolden);
}

}  // namespace
}  // namespace quarn
