// The world drawn by the renderer under the headless GL driver: the fixture city's terrain, skirt and
// an objective marker at golden, night and terminal, from above and from low; the box city by day and
// its lit windows at night; and the sky panoramas.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/files.h"
#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/render_fixture.h"
#include "platform/render/texture.h"
#include "platform/render/world_environment.h"
#include "sim/objective.h"
#include "world_golden_fixture.h"

namespace quarn {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
const std::string kGolden = "tests/world/golden";

class WorldGolden : public WorldGoldenTest {
 protected:
  // The fixture city with one objective on its hillside, at a time of day, with a camera under it.
  static std::unique_ptr<Scene> scene_at(std::string_view time, bool with_buildings = false) {
    auto city = std::make_unique<FixtureCity>(user_dir_->path());
    if (with_buildings) add_block(city->map);
    std::unique_ptr<Scene> scene = enter(std::move(city), time);
    Objective objective;
    objective.id = "hill";
    objective.x = 1150;
    objective.z = 1000;
    objective.r = 160;
    scene->world->build_objectives({objective});
    scene->world->set_objective_owner("hill", 0, 0);
    return scene;
  }
};

// The share of pixels that differ by more than a little between two pictures of the same size.
double changed_share(const RgbaImage& a, const RgbaImage& b) {
  return a.differing_fraction(b, 24);
}

TEST_F(WorldGolden, TerrainSkirtAndMarkerAtEachTimeOfDayFromAboveAndFromLow) {
  for (const std::string_view time : {"golden", "night", "terminal"}) {
    SCOPED_TRACE(time);
    const std::unique_ptr<Scene> scene = scene_at(time);
    scene->camera->look_at_from({1700, 1400, 1900}, {1050, 30, 1000});
    const RgbaImage above = renderer_->render_to_image(*scene->world, *scene->camera, kWidth, kHeight);
    expect_matches_golden(above, "fixture_" + std::string(time) + "_above", 12, 0.02, kGolden);
    scene->camera->look_at_from({1900, 90, 1500}, {900, 40, 1000});
    const RgbaImage low = renderer_->render_to_image(*scene->world, *scene->camera, kWidth, kHeight);
    expect_matches_golden(low, "fixture_" + std::string(time) + "_low", 12, 0.02, kGolden);
  }
}

// Seen from above, the ground covers the picture: without it most of the picture changes.
TEST_F(WorldGolden, TheGroundIsDrawnFromAboveAndTheSkirtFromLow) {
  const std::unique_ptr<Scene> scene = scene_at("golden");
  const auto without = [&](const char* name) {
    scene->world->find_child(name)->hide();
    const RgbaImage image = renderer_->render_to_image(*scene->world, *scene->camera, kWidth, kHeight);
    scene->world->find_child(name)->show();
    return image;
  };
  scene->camera->look_at_from({1200, 1500, 1300}, {1200, 0, 1000});
  const RgbaImage above = renderer_->render_to_image(*scene->world, *scene->camera, kWidth, kHeight);
  EXPECT_GT(changed_share(above, without("Terrain")), 0.8);
  scene->camera->look_at_from({-200, 60, 1000}, {-6000, -300, 1000});
  const RgbaImage outward = renderer_->render_to_image(*scene->world, *scene->camera, kWidth, kHeight);
  EXPECT_GT(changed_share(outward, without("OuterSkirt")), 0.3);
}

// The buildings draw over the hillside, and at night their lit windows follow the window glow.
TEST_F(WorldGolden, TheBoxCityIsDrawnAndItsWindowsLightUpAtNight) {
  const std::unique_ptr<Scene> day = scene_at("golden", true);
  day->camera->look_at_from({1900, 160, 700}, {1350, 60, 1000});
  Node* city = day->world->find_child("FallbackCity");
  ASSERT_NE(city, nullptr);
  const RgbaImage drawn = renderer_->render_to_image(*day->world, *day->camera, kWidth, kHeight);
  city->hide();
  const RgbaImage bare = renderer_->render_to_image(*day->world, *day->camera, kWidth, kHeight);
  EXPECT_GT(changed_share(drawn, bare), 0.1);

  const std::unique_ptr<Scene> night = scene_at("night", true);
  night->camera->look_at_from({1900, 160, 700}, {1350, 60, 1000});
  const auto* boxes = dynamic_cast<MultiMeshInstance3D*>(night->world->find_child("FallbackCity"));
  ASSERT_NE(boxes, nullptr);
  Material& material = *boxes->multimesh->mesh->surface(0).material;
  const auto lit_at = [&](float glow) {
    material.set_uniform("u_window_glow", glow);
    return bright_pixels(renderer_->render_to_image(*night->world, *night->camera, kWidth, kHeight));
  };
  const int dark = lit_at(0.0f);
  const int lit = lit_at(0.9f);
  EXPECT_GT(lit, dark + kWidth * kHeight / 200) << dark << " bright pixels without window glow";
}

// Each panorama decodes to a 1k equirectangular HDR image that is brighter toward some part of the sky
// than another, and draws as the sky.
TEST_F(WorldGolden, ThePanoramasLoadAndAreNotFlat) {
  for (const char* name : {"sunset_in_the_chalk_quarry_1k", "rogland_clear_night_1k",
                           "kloofendal_48d_partly_cloudy_puresky_1k"}) {
    SCOPED_TRACE(name);
    const std::shared_ptr<Texture> panorama =
        Texture::load(data_path(std::string("assets/hdri/") + name + ".hdr"));
    ASSERT_NE(panorama, nullptr);
    EXPECT_TRUE(panorama->is_float());
    EXPECT_EQ(panorama->width(), 1024);
    EXPECT_EQ(panorama->height(), 512);
    Node3D root("root");
    auto environment = std::make_unique<WorldEnvironment>("Environment");
    environment->environment = std::make_shared<Environment>();
    environment->environment->sky_panorama = panorama;
    environment->environment->exposure = 2.0f;
    root.add_child(std::move(environment));
    auto* camera = root.add_child(std::make_unique<Camera3D>("Camera"));
    camera->fov = 90.0f;
    camera->look_at_from({0, 0, 0}, {0.3f, 0.35f, -1.0f});
    const RgbaImage image = renderer_->render_to_image(root, *camera, kWidth, kHeight);
    double low = 0, high = 0, sum = 0, sum2 = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const glm::u8vec4 p = image.pixel(x, y);
        const double l = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sum += l;
        sum2 += l * l;
        (y < kHeight / 2 ? high : low) += l;
      }
    }
    const double n = kWidth * kHeight;
    const double deviation = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    EXPECT_GT(deviation, 2.0);
    EXPECT_GT(std::abs(high - low) / (n / 2), 1.0);
  }
}

}  // namespace
}  // namespace quarn
