#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/temporary_user_dir.h"
#include "platform/render/camera3d.h"
#include "platform/render/render_fixture.h"
#include "platform/tree.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "world/world.h"
#include "world_fixture.h"

namespace quarn {

// The world's golden-image suites: one GL renderer and one user folder (full effects quality) for the
// suite, and scenes of the fixture city with a camera in their world.
class WorldGoldenTest : public RenderTest {
 protected:
  static void SetUpTestSuite() {
    RenderTest::SetUpTestSuite();
    user_dir_.emplace();
    ASSERT_TRUE(user_dir_->ok());
    ASSERT_TRUE(write_settings({{"art_fx", "full"}}));
  }
  static void TearDownTestSuite() {
    user_dir_.reset();
    RenderTest::TearDownTestSuite();
  }

  struct Scene {
    std::unique_ptr<FixtureCity> city;
    Tree tree;
    World* world = nullptr;
    Camera3D* camera = nullptr;
  };

  // A world of the city entered into the scene's tree at a time of day, with a camera (45 degrees,
  // 1 m to 40 km) the test places.
  static std::unique_ptr<Scene> enter(std::unique_ptr<FixtureCity> city, std::string_view time) {
    auto scene = std::make_unique<Scene>();
    scene->city = std::move(city);
    auto world = std::make_unique<World>();
    world->map_data = &scene->city->map;
    scene->tree.set_scene(std::move(world));
    scene->world = static_cast<World*>(scene->tree.current_scene());
    scene->world->apply_time_preset(time);
    auto camera = std::make_unique<Camera3D>("Camera");
    camera->fov = 45.0f;
    camera->near = 1.0f;
    camera->far = 40000.0f;
    scene->camera = scene->world->add_child(std::move(camera));
    return scene;
  }

  // A block of twelve buildings east of the hill, 24 to 150 m tall, of every facade style.
  static void add_block(MapData& map) {
    for (int i = 0; i < 12; ++i) {
      const float x = 1250.0f + 70.0f * static_cast<float>(i % 4);
      const float z = 900.0f + 80.0f * static_cast<float>(i / 4);
      const float h = 24.0f + 11.0f * static_cast<float>((i * 7) % 12);
      map.builds.insert(map.builds.end(), {x, z, 48.0f, 56.0f, 0.2f, h});
      const auto grey = static_cast<std::uint8_t>(120 + 9 * i);
      map.colors.insert(map.colors.end(), {grey, static_cast<std::uint8_t>(grey - 10), 96});
      map.styles.push_back(static_cast<std::uint8_t>(i % 5));
    }
  }

  // Pixels brighter than the night around them, as lit windows are.
  static int bright_pixels(const RgbaImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const glm::u8vec4 p = image.pixel(x, y);
        if (p.r > 150 && p.r >= p.b) ++count;
      }
    }
    return count;
  }

  static inline std::optional<TemporaryUserDir> user_dir_;
};

}  // namespace quarn
