// The buildings stage on a baked city: which file it takes, what it places, the box city when no
// baked city can be used, and the materials it registers.

#include <gtest/gtest.h>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/texture.h"
#include "world/baked_city.h"
#include "world/shell_mesh.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using BakedBuildingsTest = WorldTest;

// Makes one chunk mesh holding a 30 by 20 m building, 70 m tall, at the given world x and z. The
// vertices are built relative to origin, so it has to match the chunk's entry in origins, where
// the node is placed. Shells become surface 0 and props surface 1; the tests below read them back
// by those numbers.
std::shared_ptr<Mesh> shells_of(double x, double z, int index, const glm::dvec3& origin, bool props) {
  ShellMesh shells(origin);
  const BuildingRecord building{x, z, 30.0, 20.0, 0.3, 70.0};
  ShellLook look;
  look.facade = {0.6, 0.55, 0.5};
  look.roof = {0.3, 0.3, 0.3};
  shells.tiers(building, ShellCoding::of(look, index, 10.0, building.h));
  auto mesh = std::make_shared<Mesh>();
  EXPECT_TRUE(mesh->add_surface(shells.take(Material::make_shader("building_baked"))).ok);
  if (props) {
    Surface trim;
    trim.positions = {{0, 80, 0}, {1, 80, 0}, {0, 80, 1}};
    trim.colors.assign(3, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    // The second UV set carries the building index plus one, so building 0 is written as 1.
    trim.uv2.assign(3, glm::vec2(static_cast<float>(index + 1), 0.0f));
    trim.material = Material::make_pbr(0.85f, 0.12f);
    EXPECT_TRUE(mesh->add_surface(std::move(trim)).ok);
  }
  return mesh;
}

// Two chunks of a 2 km map (chunk size 250 m): one building with props, one chunk of trees only.
BakedCity fixture_bake(bool with_far) {
  // The lists run in parallel: entry i of origins, bld and trees belongs to chunk i, and a null
  // mesh leaves nothing to place there. Hence the node names BakedChunk0 and BakedTrees1 in the
  // tests.
  BakedCity city;
  city.city = "manhattan";
  city.chunk_size = 250.0;
  city.origins = {{1000, 0, 1000}, {1250, 0, 1000}};
  city.bld = {shells_of(1100, 1100, 0, {1000, 0, 1000}, true), nullptr};
  // The tree mesh is a building shell as well; the tests look at the node and its settings, not at
  // the shape.
  city.trees = {nullptr, shells_of(1300, 1100, 1, {1250, 0, 1000}, false)};
  if (with_far) {
    // The far version goes together with the two extra lists, which keep one entry per chunk even
    // where there is no mesh.
    city.version = BakedCity::FAR_VERSION;
    city.far = {shells_of(1100, 1100, 0, {1000, 0, 1000}, false), nullptr};
    city.far_trees = {nullptr, nullptr};
  } else {
    city.version = BakedCity::BAKE_VERSION;
  }
  return city;
}

// Gives null both when no node has the name and when the node is of another type.
const MeshInstance3D* node(const World& world, std::string_view name) {
  return dynamic_cast<const MeshInstance3D*>(world.find_child(name));
}

// Both files lie in the folder, but far proxies are stored in baked_lod.res alone, so finding
// BakedChunk0Far shows which file was taken.
TEST_F(BakedBuildingsTest, TheFarFileWinsAndHandsOverBeyond2600Metres) {
  FixtureCity city(dir_);
  ASSERT_TRUE(fixture_bake(false).save(city.folder / "baked.res").ok);
  ASSERT_TRUE(fixture_bake(true).save(city.folder / "baked_lod.res").ok);
  World& world = enter(&city.map);
  EXPECT_TRUE(world.baked_ok());
  EXPECT_EQ(world.find_child("FallbackCity"), nullptr);
  const MeshInstance3D* chunk = node(world, "BakedChunk0");
  const MeshInstance3D* far = node(world, "BakedChunk0Far");
  const MeshInstance3D* trees = node(world, "BakedTrees1");
  ASSERT_TRUE(chunk && far && trees);
  EXPECT_EQ(chunk->position, glm::vec3(1000, 0, 1000));
  EXPECT_TRUE(chunk->cast_shadow);
  EXPECT_FALSE(far->cast_shadow);
  EXPECT_FALSE(trees->cast_shadow);
  EXPECT_EQ(chunk->visibility_range.end, 2600.0f);
  EXPECT_EQ(chunk->visibility_range.end_margin, 320.0f);
  // 2280 is 2600 less the 320 m margin: the proxy's range begins before the chunk's ends, which
  // leaves a band where both are in range and can cross-fade.
  EXPECT_EQ(far->visibility_range.begin, 2280.0f);
  EXPECT_EQ(far->visibility_range.begin_margin, 320.0f);
  EXPECT_TRUE(chunk->visibility_range.fade && far->visibility_range.fade);
  EXPECT_EQ(trees->visibility_range.end, 0.0f) << "no far tree mesh: seen at every distance";
  // The shells' and the far proxy's materials are the style's; the props take the street-life one.
  EXPECT_EQ(world.registries().bld_mats.live_count(), 2u);
  // The fixture saved this surface with a plain PBR material, so the shader name below shows that
  // the stage put its own in place.
  const auto& props = chunk->mesh->surface(1).material;
  ASSERT_TRUE(props);
  EXPECT_EQ(props->shader_name, "city_prop_baked");
  EXPECT_EQ(std::get<float>(*props->uniform("u_damage_on")), 0.0f);
  const auto& shells = chunk->mesh->surface(0).material;
  // No damage texture has been handed over yet, so the switch is off here; the next test sees it
  // at 1.
  EXPECT_EQ(std::get<float>(*shells->uniform("u_damage_on")), 0.0f);
  EXPECT_EQ(std::get<float>(*shells->uniform("u_normal_strength")), 0.18f);
  EXPECT_TRUE(shells->uniform("u_sun_glint").has_value());
}

TEST_F(BakedBuildingsTest, TheDamageTextureReachesEveryRegisteredMaterial) {
  FixtureCity city(dir_);
  ASSERT_TRUE(fixture_bake(true).save(city.folder / "baked_lod.res").ok);
  World& world = enter(&city.map);
  ASSERT_TRUE(world.baked_ok());
  BuildingDamageWorld& damage = world;
  // Four bytes a texel: 512 x 256 x 4 = 524288 bytes, in step with the width and height passed
  // below.
  std::vector<std::uint8_t> texels(512 * 256 * 4, 0);
  damage.set_building_damage_texture(texels, 512, 256);
  const auto& texture = world.damage_texture();
  ASSERT_TRUE(texture);
  // The texels are per-building data, not a picture: sRGB conversion would change the stored
  // values, and mipmaps or linear filtering would mix neighbouring buildings.
  EXPECT_FALSE(texture->srgb || texture->mipmaps || texture->filter_linear);
  std::vector<const Material*> materials;
  world.registries().bld_mats.for_each([&](Material& m, int) { materials.push_back(&m); });
  // The street-life material is not among the two in bld_mats, so it is fetched from the chunk's
  // props surface.
  materials.push_back(node(world, "BakedChunk0")->mesh->surface(1).material.get());
  ASSERT_EQ(materials.size(), 3u) << "shells, far proxy, street life";
  for (const Material* m : materials) {
    EXPECT_EQ(std::get<float>(*m->uniform("u_damage_on")), 1.0f) << m->shader_name;
    ASSERT_TRUE(m->textures().contains("tDamage")) << m->shader_name;
    EXPECT_EQ(m->textures().at("tDamage"), texture);
  }
  // Later uploads keep the texture and every binding.
  texels[0] = 255;
  // The same texture object has to survive the upload, because the materials hold a pointer to it
  // and are not bound again.
  damage.upload_building_damage(texels);
  EXPECT_EQ(world.damage_texture(), texture);
  damage.set_ruin_material("ruin", {"assets/destruction/ruin_color.jpg"});
  damage.add_ruin("ruin_0", CpuMesh{});
  EXPECT_EQ(world.find_child("BuildingRuins"), nullptr) << "an empty ruin mesh adds nothing";
  MeshBuilder ruin;
  ruin.add_box({1100, 20, 1100}, {10, 4, 10}, MeshBuilder::yaw_rotation(0.0f), {0.4f, 0.4f, 0.4f, 1.0f});
  damage.add_ruin("ruin_0", ruin.build_mesh());
  // The parent node appears with the first ruin that has geometry. The earlier empty mesh did not
  // use up the name ruin_0.
  const Node* ruins = world.find_child("BuildingRuins");
  ASSERT_NE(ruins, nullptr);
  const auto* placed = dynamic_cast<const MeshInstance3D*>(ruins->find_child("ruin_0"));
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->cast_shadow);
  EXPECT_EQ(placed->mesh->surface(0).material->shader_name, "ruin");
}

TEST_F(BakedBuildingsTest, OnlyTheBakeFileMeansNoFarProxies) {
  FixtureCity city(dir_);
  ASSERT_TRUE(fixture_bake(false).save(city.folder / "baked.res").ok);
  World& world = enter(&city.map);
  EXPECT_TRUE(world.baked_ok());
  ASSERT_NE(node(world, "BakedChunk0"), nullptr);
  EXPECT_EQ(node(world, "BakedChunk0Far"), nullptr);
  // An end of 0 means no distance limit. With the 2600 m limit and no proxy to take over, the
  // building would vanish from afar.
  EXPECT_EQ(node(world, "BakedChunk0")->visibility_range.end, 0.0f);
}

TEST_F(BakedBuildingsTest, NoUsableBakedCityGivesTheBoxCity) {
  struct Case {
    const char* what;
    bool legacy;
    std::string file;
  };
  const std::string good = *fixture_bake(false).encode();
  // This file decodes, but both of its chunks lack a building mesh; the tree mesh alone must not
  // count as a city.
  BakedCity trees_only = fixture_bake(false);
  trees_only.bld = {nullptr, nullptr};
  const Case cases[] = {
      {"no file", false, ""},
      {"a cut file", false, good.substr(0, good.size() / 2)},
      {"a file of another kind", false, "not a baked city at all"},
      {"a file without building meshes", false, *trees_only.encode()},
      {"the legacy map never looks", true, good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a folder of its own, so a baked.res written for an earlier case cannot be
    // picked up.
    FixtureCity city(dir_ / c.what);
    city.map.is_legacy = c.legacy;
    // One building of 70 m gives the box city something to draw; without it FallbackCity would be
    // missing whatever the file was.
    city.map.builds = {1100, 1100, 30, 20, 0.3f, 70};
    if (!c.file.empty()) {
      ASSERT_TRUE(write_file_atomic(city.folder / "baked.res", c.file).ok);
    }
    World& world = enter(&city.map);
    EXPECT_FALSE(world.baked_ok());
    EXPECT_NE(world.find_child("FallbackCity"), nullptr);
    EXPECT_NE(world.find_child("RoofUnits"), nullptr);
    EXPECT_EQ(world.find_child("BakedChunk0"), nullptr);
  }
}

// The baked meshes carry their own roof gear and trees: the box city's stages add nothing.
TEST_F(BakedBuildingsTest, ABakedCityGetsNoBoxCityRoofGearOrTrees) {
  FixtureCity city(dir_);
  // The map does hold a tall building and a tree, so the missing nodes below are due to the baked
  // city and not to an empty map.
  city.map.builds = {1100, 1100, 30, 20, 0.3f, 120};
  city.map.trees = {1200, 1200, 1, 0, 0};
  city.map.tree_n = 1;
  ASSERT_TRUE(fixture_bake(false).save(city.folder / "baked.res").ok);
  World& world = enter(&city.map);
  ASSERT_TRUE(world.baked_ok());
  for (const char* name : {"RoofUnits", "WaterTowers", "Masts", "TreeCanopies", "TreeTrunks"}) {
    EXPECT_EQ(world.find_child(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace quarn
