// The world node: its stages, the environment and lights, the live style update over every registry,
// and the battle's models under it. Everything here runs without a GL context.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/files.h"
#include "platform/render/environment.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "platform/render/texture.h"
#include "shell/scene_model_node.h"
#include "sim/objective.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using WorldNodeTest = WorldTest;

// Names come in child order, so comparing the whole list checks the order in which nodes were
// added as well as which ones exist.
std::vector<std::string> child_names(const Node& node) {
  std::vector<std::string> names;
  for (const auto& child : node.children()) names.push_back(child->name());
  return names;
}

// A missing uniform is recorded as a failure under its name, and the caller goes on with a zero T,
// so one absent name does not stop the checks after it. T must be the exact type stored: a float
// read as an int makes std::get throw.
template <class T>
T uniform_of(const Material& material, const std::string& name) {
  const auto value = material.uniform(name);
  EXPECT_TRUE(value.has_value()) << name;
  return value ? std::get<T>(*value) : T{};
}

// The tolerance holds for each component on its own, not for the distance between the two points.
void expect_vec3_near(glm::vec3 got, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(got.x, expected.x, tolerance);
  EXPECT_NEAR(got.y, expected.y, tolerance);
  EXPECT_NEAR(got.z, expected.z, tolerance);
}

// With deferral, entering the tree only composes the style. Nodes appear when build_step is
// called, and the list grows in the order of those calls.
TEST_F(WorldNodeTest, ADeferredWorldHasAStyleButNoChildrenUntilItsStagesRun) {
  FixtureCity city(dir_);
  World& world = enter(&city.map, true);
  EXPECT_EQ(world.style().text("map_id"), "manhattan");
  EXPECT_EQ(world.child_count(), 0u);
  // Stages of later parts of the world are named and build nothing yet; other names do nothing.
  for (const std::string_view later :
       {"roads", "props", "buildings", "roof_equipment", "trees", "signs", "hero_billboards", "neon_spill",
        "landmarks", "Environment", "sky", ""}) {
    // Stage names are case-sensitive: "Environment" builds nothing here, while "environment" below
    // adds three nodes. The empty name must be harmless too.
    world.build_step(later);
  }
  EXPECT_EQ(world.child_count(), 0u);
  world.build_step("environment");
  EXPECT_EQ(child_names(world), (std::vector<std::string>{"Environment", "Sun", "FillLight"}));
  world.build_step("ground");
  EXPECT_EQ(child_names(world), (std::vector<std::string>{"Environment", "Sun", "FillLight", "OuterSkirt",
                                                          "OuterCity", "Terrain"}));
}

TEST_F(WorldNodeTest, AWorldWithoutDeferBuildsEveryStageWhenItEntersTheTree) {
  FixtureCity city(dir_);
  // The map gets ruins so that the list below can expect a Ruins node after Terrain, at the end of
  // the build order.
  city.map.ruins = {500, 500, 20, 10, 0, 6};
  World& world = enter(&city.map);
  EXPECT_EQ(child_names(world), (std::vector<std::string>{"Environment", "Sun", "FillLight", "OuterSkirt",
                                                          "OuterCity", "Terrain", "Ruins"}));
  EXPECT_FALSE(world.baked_ok());
}

TEST_F(WorldNodeTest, WithoutMapDataTheWorldIsSkyAndLightsComposedForManhattan) {
  World& world = enter(nullptr);
  EXPECT_EQ(world.style().text("map_id"), "manhattan");
  EXPECT_EQ(child_names(world), (std::vector<std::string>{"Environment", "Sun", "FillLight"}));
  // An empty objective list must not add even a container node, so the count stays at the three
  // nodes of sky and lights.
  world.build_objectives({});
  EXPECT_EQ(world.child_count(), 3u);
}

TEST_F(WorldNodeTest, TheSunCastsShadowsAsFarAndInAsManySplitsAsTheMapCalls) {
  struct Case {
    const char* what;
    bool has_map;
    bool legacy;
    double size;
    int splits;
    float distance;
    glm::vec3 offsets;
    bool blend;
  };
  // City maps use two splits and a distance that grows slowly with the side: 1200 at 3 km, 1500 at
  // 5 km and 1900 at 20 km. Legacy maps use four blended splits and reach much further, 11000 at
  // 20 km. A world without a map gets the four splits as well, with a fixed distance of 3200.
  const Case cases[] = {
      {"city 20 km", true, false, 20000, 2, 1900, {0.16f, 0, 0}, false},
      {"city 3 km", true, false, 3000, 2, 1200, {0.16f, 0, 0}, false},
      {"city 5 km", true, false, 5000, 2, 1500, {0.16f, 0, 0}, false},
      {"legacy 20 km", true, true, 20000, 4, 11000, {0.06f, 0.18f, 0.42f}, true},
      {"legacy 3 km", true, true, 3000, 4, 2200, {0.06f, 0.18f, 0.42f}, true},
      {"no map", false, false, 0, 4, 3200, {0.06f, 0.18f, 0.42f}, true},
  };
  for (const Case& c : cases) {
    // Names the row in the message of any failure inside this pass of the loop.
    SCOPED_TRACE(c.what);
    // The row without a map has size 0, which is replaced by 2000 so that the fixture still gets a
    // usable side. That city is built but not handed to the world.
    FixtureCity city(dir_, c.legacy ? "legacy" : "manhattan", c.size > 0 ? c.size : 2000);
    city.map.is_legacy = c.legacy;
    World& world = enter(c.has_map ? &city.map : nullptr);
    const DirectionalLight3D& sun = *world.sun();
    EXPECT_EQ(sun.shadow_splits, c.splits);
    EXPECT_FLOAT_EQ(sun.shadow_max_distance, c.distance);
    EXPECT_EQ(sun.shadow_split_offsets, c.offsets);
    EXPECT_EQ(sun.shadow_blend_splits, c.blend);
    EXPECT_FLOAT_EQ(sun.shadow_bias, 0.045f);
    EXPECT_FLOAT_EQ(sun.shadow_normal_bias, 1.1f);
    EXPECT_FLOAT_EQ(sun.specular, 0.8f);
    // The fill light is checked in every row because neither the kind of map nor its size may turn
    // its shadows on.
    EXPECT_FALSE(world.fill_light()->shadow_enabled);
    EXPECT_FLOAT_EQ(world.fill_light()->specular, 0.2f);
  }
}

TEST_F(WorldNodeTest, TheSunShinesFromTheStylesRotationAndTheSkyAgrees) {
  FixtureCity city(dir_);
  World& world = enter(&city.map);
  // This follows from the rotation of -29 degrees about x and -42 about y: x is cos 29 * sin -42 =
  // -0.585, y is sin 29 = 0.485 and z is cos 29 * cos 42 = 0.65. The vector points from the ground
  // to the sun, against the light's travel. The tolerance of 0.0015 allows for the rounding to
  // three decimals.
  const glm::vec3 toward_sun(-0.585f, 0.485f, 0.65f);
  expect_vec3_near(world._sun_light_dir(), toward_sun, 0.0015f);
  expect_vec3_near(uniform_of<glm::vec3>(*world.sky_material(), "u_sun_dir"), toward_sun, 0.0015f);
  expect_vec3_near(world.sun()->rotation, glm::radians(glm::vec3(-29.0f, -42.0f, 0.0f)), 1e-6f);
  expect_vec3_near(world.fill_light()->rotation, glm::radians(glm::vec3(-30.0f, 135.0f, 0.0f)), 1e-6f);
  EXPECT_FLOAT_EQ(world.sun()->energy, 2.45f);
  // Lights take the style's colours in linear light.
  expect_vec3_near(world.sun()->color, srgb_to_linear({1.0f, 0.78f, 0.54f}), 1e-6f);
  world.apply_time_preset("night");
  // After a preset change the light and the sky are compared with each other instead of with a
  // constant, so one cannot move without the other. No rounded literal is involved, hence the
  // tighter tolerance.
  expect_vec3_near(world._sun_light_dir(), uniform_of<glm::vec3>(*world.sky_material(), "u_sun_dir"), 1e-5f);
  EXPECT_FLOAT_EQ(world.sun()->energy, 0.38f);
}

TEST_F(WorldNodeTest, TheArtLevelSwitchesSunShadowsAndBloomButTerminalKeepsBloom) {
  struct Case {
    const char* art;
    const char* time;
    bool shadows;
    bool bloom;
  };
  // Only "full" has sun shadows. Bloom follows the same rule except at "terminal", where it stays
  // on at the lower levels; the two "terminal" rows differ from the rows above them in bloom
  // alone.
  const Case cases[] = {{"full", "golden", true, true},
                        {"balanced", "golden", false, false},
                        {"lite", "night", false, false},
                        {"balanced", "terminal", false, true},
                        {"lite", "terminal", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.art) + " " + c.time);
    // Settings are written before the world enters the tree, so its first build already uses them.
    // The time is stored per map, with the map id at the end of the key.
    set_settings({{"art_fx", c.art}, {"map_time_manhattan", c.time}});
    FixtureCity city(dir_);
    World& world = enter(&city.map);
    EXPECT_EQ(world.sun()->shadow_enabled, c.shadows);
    EXPECT_EQ(world.env()->glow, c.bloom);
  }
}

TEST_F(WorldNodeTest, TheEnvironmentTakesTheStylesLookAndKeepsItsToneMapping) {
  set_settings({{"map_time_manhattan", "night"}, {"art_fx", "full"}});
  FixtureCity city(dir_);
  World& world = enter(&city.map);
  const Environment& e = *world.env();
  // The expected ambient colour is converted from sRGB, since the environment holds linear values;
  // the energy beside it is a plain factor and is not converted.
  expect_vec3_near(e.ambient_color, srgb_to_linear({0.27f, 0.32f, 0.46f}), 1e-6f);
  EXPECT_FLOAT_EQ(e.ambient_energy, 2.2f);
  EXPECT_FLOAT_EQ(e.ambient_sky_share, 0.12f);
  EXPECT_FLOAT_EQ(e.exposure, 1.2f);
  EXPECT_FLOAT_EQ(e.white, 2.0f);
  EXPECT_TRUE(e.adjustments);
  EXPECT_FLOAT_EQ(e.contrast, 1.1f);
  EXPECT_FLOAT_EQ(e.glow_intensity, 0.85f);
  EXPECT_FLOAT_EQ(e.glow_threshold, 1.15f);
  EXPECT_TRUE(e.fog);
  EXPECT_FLOAT_EQ(e.fog_density, 0.00008f);
  EXPECT_FLOAT_EQ(e.fog_sun_scatter, 0.08f);
  EXPECT_FLOAT_EQ(e.fog_aerial_perspective, 0.2f);
  const Material& sky = *world.sky_material();
  EXPECT_EQ(sky.shader_name, "sky");
  EXPECT_FLOAT_EQ(uniform_of<float>(sky, "u_star_strength"), 0.7f);
  EXPECT_FLOAT_EQ(uniform_of<float>(sky, "u_night"), 1.0f);
  EXPECT_EQ(uniform_of<glm::vec3>(sky, "u_zenith"), glm::vec3(0.01f, 0.016f, 0.038f));
}

// The sky shows the style's panorama where its file exists, else the procedural sky, from the first
// frame on; a panorama is loaded once.
TEST_F(WorldNodeTest, TheSkyIsTheNamedPanoramaWhenItsFileExistsElseTheProceduralSky) {
  // The rest of the test needs the real file, so a missing one ends the test here with a clear
  // message instead of a string of sky failures.
  ASSERT_TRUE(std::filesystem::is_regular_file(data_path("assets/hdri/sunset_in_the_chalk_quarry_1k.hdr")))
      << "the assembled data folder has no panoramas";
  FixtureCity city(dir_);
  World& world = enter(&city.map);
  ASSERT_TRUE(world.sky_is_hdri());
  const std::shared_ptr<Texture> golden = world.env()->sky_panorama;
  ASSERT_TRUE(golden && golden->is_float());
  world.apply_time_preset("terminal");
  EXPECT_FALSE(world.sky_is_hdri());
  EXPECT_EQ(world.env()->sky_panorama, nullptr);
  // Without a panorama the environment must point at the very material that sky_material()
  // returns, because later style updates are written to that object.
  EXPECT_EQ(world.env()->sky_material, world.sky_material());
  world.apply_time_preset("golden");
  EXPECT_TRUE(world.sky_is_hdri());
  // The pointers are compared, not the pixels: coming back to "golden" must hand out the texture
  // loaded the first time.
  EXPECT_EQ(world.env()->sky_panorama, golden);
  world.apply_time_preset("night");
  EXPECT_NE(world.env()->sky_panorama, golden);

  // A data folder without the panorama keeps the procedural sky.
  const std::string saved = std::getenv("QUARN_DATA_DIR") ? std::getenv("QUARN_DATA_DIR") : "";
  ::setenv("QUARN_DATA_DIR", dir_.c_str(), 1);
  // The data folder now points at the test's own directory, which has no panorama, and it is
  // changed before this world enters so that its first sky already takes the fallback.
  World& bare = enter(&city.map);
  EXPECT_FALSE(bare.sky_is_hdri());
  EXPECT_EQ(bare.env()->sky_panorama, nullptr);
  // The style still names the panorama. Falling back is decided by the missing file and does not
  // rewrite the style.
  EXPECT_EQ(bare.style().text("hdri"), "assets/hdri/sunset_in_the_chalk_quarry_1k.hdr");
  // The variable belongs to the whole process, so it is put back for the tests that follow. One
  // that was unset is unset again, and an empty value is treated the same way.
  if (saved.empty()) {
    ::unsetenv("QUARN_DATA_DIR");
  } else {
    ::setenv("QUARN_DATA_DIR", saved.c_str(), 1);
  }
}

TEST_F(WorldNodeTest, TheLiveUpdateReachesEveryRegisteredMaterialAndLight) {
  set_settings({{"art_fx", "full"}});
  FixtureCity city(dir_);
  World& world = enter(&city.map);
  WorldRegistries& r = world.registries();
  const auto shader = [] { return Material::make_shader("any"); };
  // Each registry gets a material of its own, so a uniform that arrives can only have come through
  // the registry that holds it.
  auto ruin = shader(), road = shader(), building = shader(), landmark = shader(), sign = shader(),
       billboard = shader(), neon = shader();
  r.ruin_mats.add(ruin);
  r.road_mat = road;
  r.bld_mats.add(building);
  EXPECT_FALSE(r.bld_mats.add(building));  // once by identity
  r.landmark_mats.add(landmark);
  r.sign_mats.add(sign, 1.0);
  r.sign_mats.add(billboard, 1.15);
  r.neon_mats.add(neon);
  auto* light = world.add_child(std::make_unique<PointLight3D>("Neon"));
  // The registry entry is a plain pointer plus a factor; the world owns the light as its child.
  r.neon_lights.push_back({light, 0.5});
  {
    auto gone = shader();
    r.landmark_mats.add(gone);
  }
  // The second landmark material died at the end of its block, so only one is counted.
  // Registration does not keep a material alive, and the update below has to pass over the dead
  // entry.
  EXPECT_EQ(r.landmark_mats.live_count(), 1u);

  world.apply_time_preset("night");
  EXPECT_FLOAT_EQ(uniform_of<float>(*ruin, "u_night"), 1.0f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*ruin, "u_wetness"), 0.95f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*road, "u_detail_strength"), 1.0f);
  EXPECT_EQ(uniform_of<glm::vec3>(*road, "u_reflect_col"), world.style().color("reflect_col"));
  EXPECT_FLOAT_EQ(uniform_of<float>(*building, "u_window_glow"), 0.88f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*building, "u_facade_bright"), 0.95f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*building, "u_quality"), 1.0f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*landmark, "u_emissive"), 1.0f);
  EXPECT_FLOAT_EQ(uniform_of<float>(*sign, "u_emissive"), 1.35f);
  // The factor given to add() scales the style's sign strength: 1.35 * 1.15 = 1.5525. The first
  // sign has factor 1.0 and stays at 1.35.
  EXPECT_FLOAT_EQ(uniform_of<float>(*billboard, "u_emissive"), static_cast<float>(1.35 * 1.15));
  EXPECT_FLOAT_EQ(uniform_of<float>(*neon, "u_intensity"), 1.7f);
  // neon_lights x 1.65 x the light's factor, the same as at build time.
  EXPECT_FLOAT_EQ(light->energy, static_cast<float>(3.4 * 1.65 * 0.5));
  EXPECT_TRUE(light->visible());
  // The pointer from lock() is gone after this line, so the reference relies on another owner
  // keeping the terrain material alive during the checks.
  const Material& terrain = *r.terrain_mat.lock();
  EXPECT_FLOAT_EQ(uniform_of<float>(terrain, "u_night"), 1.0f);
  EXPECT_EQ(uniform_of<glm::vec3>(terrain, "u_water_deep"), glm::vec3(0.006f, 0.014f, 0.028f));
  // The outer land and the outer city are dimmed by the same 0.95 that the buildings show as
  // u_facade_bright; the red of the land becomes 0.07 * 0.95 = 0.0665.
  EXPECT_EQ(uniform_of<glm::vec3>(*r.outer_skirt_mat.lock(), "u_land_dark"),
            glm::vec3(0.07f, 0.068f, 0.062f) * 0.95f);
  EXPECT_EQ(uniform_of<glm::vec3>(*r.outer_city_mat.lock(), "u_color"),
            glm::vec3(0.115f, 0.108f, 0.098f) * 0.95f);

  world.apply_time_preset("terminal");
  EXPECT_FLOAT_EQ(uniform_of<float>(*landmark, "u_emissive"), 0.0f);
  EXPECT_FALSE(light->visible());

  // Below "full" the neon lights go dark whatever the time.
  set_settings({{"art_fx", "balanced"}});
  // The changed settings take effect through this call alone, without entering the world again:
  // the preset update reads the art level anew.
  world.apply_time_preset("night");
  EXPECT_FALSE(light->visible());
  EXPECT_FLOAT_EQ(uniform_of<float>(*building, "u_quality"), 0.0f);
}

TEST_F(WorldNodeTest, ApplyTimePresetLeavesTheLegacyMapAsItWas) {
  FixtureCity city(dir_, "legacy");
  city.map.is_legacy = true;
  World& world = enter(&city.map);
  // The style is copied by value, since the world's own object is what the call might change. The
  // sun's energy is kept too, to catch a light that changes while the style does not.
  const WorldStyle before = world.style();
  const float energy = world.sun()->energy;
  world.apply_time_preset("night");
  EXPECT_EQ(world.style(), before);
  EXPECT_EQ(world.sun()->energy, energy);
  EXPECT_EQ(world.style().text("time_preset"), "default");
  // Without map data nothing changes either.
  World& bare = enter(nullptr);
  const WorldStyle bare_before = bare.style();
  bare.apply_time_preset("night");
  EXPECT_EQ(bare.style(), bare_before);
}

TEST_F(WorldNodeTest, SettingsThatAreNotJsonComposeTheDefaults) {
  // The broken file must be in place before the world enters. Reading it may not fail the build:
  // every key falls back as if nothing had been set.
  ASSERT_TRUE(write_file_atomic(settings_file_path(), "{not json").ok);
  FixtureCity city(dir_, "tokyo");
  World& world = enter(&city.map);
  EXPECT_EQ(world.style().text("time_preset"), "golden");
  EXPECT_EQ(world.style().text("color_preset"), "film");
  EXPECT_EQ(world.style().text("art_fx"), "balanced");
  const ShellWorldStyle keys = world.style_keys();
  EXPECT_EQ(keys.time_preset, "golden");
  EXPECT_DOUBLE_EQ(keys.fx_scale, 0.85);
  EXPECT_DOUBLE_EQ(keys.post_strength, 0.42);
}

TEST_F(WorldNodeTest, TheWorldsGeneratorIsSeededFromTheMapId) {
  FixtureCity tokyo(dir_, "tokyo");
  World& world = enter(&tokyo.map, true);
  // The expected sum belongs to the id "tokyo" and fits in 32 bits without wrapping. The build is
  // deferred so that no stage can draw from the generator before its state is compared.
  EXPECT_EQ(world.rng().state(), Rng(99173u + 0x95484ef9u).state());
}

TEST_F(WorldNodeTest, TheBattlesModelsLiveUnderTheWorldUntilReleased) {
  FixtureCity city(dir_);
  World& world = enter(&city.map, true);
  ModelPart box;
  box.w = 2;
  box.h = 1;
  box.d = 3;
  box.color = {0.5, 0.4, 0.3};
  ModelPart shiny = box;
  shiny.shape = ModelPart::Shape::cylinder;
  shiny.r_top = shiny.r_bottom = 0.5;
  shiny.metallic = 0.8;
  // Three parts make two meshes: the two equal boxes are merged, while the cylinder with metallic
  // 0.8 has a finish of its own.
  std::unique_ptr<ModelNode> model = world.build_model({box, shiny, box});
  ASSERT_TRUE(model);
  auto* scene = dynamic_cast<SceneModelNode*>(model.get());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->node()->child_count(), 2u);  // one mesh per finish
  world.attach_model(*model);
  EXPECT_EQ(scene->node()->parent(), &world);
  model->place(10, 2, 20, 0.5);
  EXPECT_EQ(scene->node()->position, glm::vec3(10, 2, 20));
  world.release_model(*model);
  // The checks come after one step of the tree, so the release only has to be complete by the end
  // of that step.
  tree_.step(0.016);
  EXPECT_EQ(scene->node(), nullptr);
  // Zero can be expected because the deferred world has built no stage; this also makes the wreck
  // below child 0.
  EXPECT_EQ(world.child_count(), 0u);

  world.add_wreck_box(100, 5, 200, 4, 2.5, 6, 0.0);
  const auto* wreck = dynamic_cast<const MeshInstance3D*>(world.child(0));
  ASSERT_NE(wreck, nullptr);
  // The bounds are those of the mesh itself, so the box's position must be in its vertices and not
  // only on the node. With a last argument of 0.0 the bounds equal the given size.
  const Aabb bounds = wreck->mesh->aabb();
  expect_vec3_near(bounds.center(), {100, 5, 200}, 1e-4f);
  expect_vec3_near(bounds.size, {4, 2.5f, 6}, 1e-4f);
}

}  // namespace
}  // namespace quarn
