// The dressing drawn by the renderer under the headless GL driver: a street corner of the fixture city
// at night with its roads, props, signs and neon, and a row of landmarks with the bridge at golden.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/camera3d.h"
#include "platform/render/render_fixture.h"
#include "world/roof_hash.h"
#include "world_fixture.h"

namespace quarn {
namespace {

// Builds a world from an edited fixture map, renders it at a small fixed size and compares the
// picture with a stored golden image. Each test first changes the map, then calls build(), which
// writes the settings and puts the world and its camera into the tree, and finally aims the camera
// and renders. The user folder points at a temporary directory for the length of a test.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
const std::string kGolden = "tests/world/golden";

// Members are destroyed in reverse order, so tree_ and the world in it go before city_, whose map
// the world points to. Keep city_ declared above tree_.
class StreetGolden : public RenderTest {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-street-golden-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so from here on pattern holds the real folder
    // name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    if (const char* old = std::getenv("QUARN_USER_DIR")) saved_user_ = old;
    ::setenv("QUARN_USER_DIR", pattern.c_str(), 1);
    city_ = std::make_unique<FixtureCity>(folder_);
  }
  void TearDown() override {
    // An empty saved value stands for a variable that was not set, so it is removed instead of
    // restored.
    if (saved_user_.empty()) {
      ::unsetenv("QUARN_USER_DIR");
    } else {
      ::setenv("QUARN_USER_DIR", saved_user_.c_str(), 1);
    }
    std::filesystem::remove_all(folder_);
  }

  World& build(std::string_view time) {
    // Settings and map pointer must be in place before set_scene, since the world reads them when
    // it is built.
    EXPECT_TRUE(write_settings({{"art_fx", "full"}, {"map_time_manhattan", std::string(time)}}));
    auto world = std::make_unique<World>();
    world->map_data = &city_->map;
    tree_.set_scene(std::move(world));
    auto& built = static_cast<World&>(*tree_.current_scene());
    auto camera = std::make_unique<Camera3D>("Camera");
    camera->fov = 45.0f;
    camera->near = 1.0f;
    camera->far = 40000.0f;
    // The world owns the camera; camera_ only borrows it and is good as long as that world is the
    // current scene.
    camera_ = built.add_child(std::move(camera));
    return built;
  }

  std::filesystem::path folder_;
  std::string saved_user_;
  std::unique_ptr<FixtureCity> city_;
  Tree tree_;
  Camera3D* camera_ = nullptr;
};

// A start on the line x = `x` from which the road gets props at any density.
double dressed_start(double x, double z) {
  while (_roof_hash(x, z, 5) > 0.41) z += 1.0;
  // The limit of 0.41 sits just under 0.45 * 0.92 = 0.414, the threshold the roads tests check for
  // density 0.45. The result may lie some metres past the z asked for.
  return z;
}

TEST_F(StreetGolden, AStreetCornerAtNightWithPropsSignsAndNeon) {
  MapData& map = city_->map;
  const double z0 = dressed_start(1500, 1150);
  map.roads = {Road{3, 12.0, {{1500, z0}, {1500, 1850}}}, Road{2, 9.0, {{dressed_start(1150, 1500) - 1500 + 1150, 1500}, {1850, 1500}}}};
  // Four blocks around the crossing, 30 to 70 m tall.
  const float blocks[4][2] = {{1460, 1440}, {1540, 1440}, {1460, 1560}, {1540, 1560}};
  for (int i = 0; i < 4; ++i) {
    // Heights come to 30, 43, 56 and 69 m.
    const float h = 30.0f + 13.0f * static_cast<float>(i);
    // Pushes each block away from the crossing, by 18 m in x and 24 m in z: the first centre moves
    // from (1460, 1440) to (1442, 1416).
    map.builds.insert(map.builds.end(), {blocks[i][0] + (i % 2 ? 18.0f : -18.0f), blocks[i][1] + (i < 2 ? -24.0f : 24.0f),
                                         44.0f, 60.0f, 0.0f, h});
    // One colour triple per building, added in step with its record.
    map.colors.insert(map.colors.end(), {150, 130, 110});
  }
  map.meta.sign_zones = Json::array({{{"x", 1500}, {"z", 1500}, {"r", 200}, {"count", 24}}});
  World& world = build("night");
  const auto ground = [&](double px, double pz) { return static_cast<float>(map.gy(px, pz)); };
  camera_->look_at_from({1511, ground(1511, 1420) + 7.0f, 1420}, {1495, ground(1495, 1500) + 6.0f, 1500});
  const RgbaImage image = renderer_->render_to_image(world, *camera_, kWidth, kHeight);
  expect_matches_golden(image, "street_corner_night", 12, 0.03, kGolden);
}

TEST_F(StreetGolden, ARowOfLandmarksAndTheBridgeAtGolden) {
  MapData& map = city_->map;
  Json landmarks = Json::array();
  const char* kinds[] = {"empire_state", "chrysler", "one_vanderbilt", "bofa", "30rock", "432park", "transamerica",
                         "salesforce", "tmg", "cocoon", "docomo", "coit", "ferry_building"};
  double x = 420.0;
  for (const char* kind : kinds) {
    landmarks.push_back({{"kind", kind}, {"x", x}, {"z", 1400.0}});
    x += 120.0;
  }
  // This entry has no position of its own; the line under special_roads runs where the second
  // camera looks.
  landmarks.push_back({{"kind", "golden_gate"}});
  map.meta.landmarks = landmarks;
  map.meta.special_roads = Json::array({{{"pts", {{150, 400}, {160, 1000}, {150, 1900}}}}});
  World& world = build("golden");
  camera_->look_at_from({1100, 260, 150}, {1000, 150, 1400});
  expect_matches_golden(renderer_->render_to_image(world, *camera_, kWidth, kHeight), "landmarks_golden", 12, 0.03,
                        kGolden);
  // Only the camera moves, so both pictures show the same built world.
  camera_->look_at_from({900, 160, 400}, {150, 70, 1150});
  expect_matches_golden(renderer_->render_to_image(world, *camera_, kWidth, kHeight), "bridge_golden", 12, 0.03,
                        kGolden);
}

}  // namespace
}  // namespace quarn
