#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/rgba_image.h"
#include "platform/tree.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"
#include "world/world.h"

namespace quarn {

// A small city map made in code: 2 km square with a low hill in the middle, water along the whole
// west side (x below 300 m), a paved road across the middle and a park east of it, and its own ground
// and mask images in a folder of its own.
struct FixtureCity {
  static constexpr int HEIGHT_RES = 17;
  static constexpr int WATER_RES = 64;
  static constexpr int IMAGE_PX = 64;
  static constexpr double WATER_EDGE = 300.0;

  MapData map;
  std::filesystem::path folder;

  explicit FixtureCity(const std::filesystem::path& where, std::string id = "manhattan",
                       double size = 2000.0) {
    folder = where / "fixture_city";
    std::filesystem::create_directories(folder);
    map.map_id = std::move(id);
    map.base_dir = folder;
    map.size_m = size;
    map.HS = HEIGHT_RES;
    map.H.resize(static_cast<std::size_t>(HEIGHT_RES * HEIGHT_RES));
    for (int j = 0; j < HEIGHT_RES; ++j) {
      for (int i = 0; i < HEIGHT_RES; ++i) {
        const double dx = (i - HEIGHT_RES / 2) / static_cast<double>(HEIGHT_RES / 2);
        const double dz = (j - HEIGHT_RES / 2) / static_cast<double>(HEIGHT_RES / 2);
        map.H[static_cast<std::size_t>(j * HEIGHT_RES + i)] =
            static_cast<float>(12.0 + 30.0 * std::exp(-3.0 * (dx * dx + dz * dz)));
      }
    }
    map.base_y = 10.0;
    map.ve = 2.0;
    map.water_res = WATER_RES;
    map.water_data.assign(static_cast<std::size_t>(WATER_RES * WATER_RES), 0);
    for (int j = 0; j < WATER_RES; ++j) {
      for (int i = 0; i < WATER_RES; ++i) {
        if ((i + 0.5) * size / WATER_RES < WATER_EDGE)
          map.water_data[static_cast<std::size_t>(j * WATER_RES + i)] = 255;
      }
    }
    RgbaImage ground(IMAGE_PX, IMAGE_PX);
    RgbaImage mask(IMAGE_PX, IMAGE_PX);
    for (int y = 0; y < IMAGE_PX; ++y) {
      for (int x = 0; x < IMAGE_PX; ++x) {
        const double wx = (x + 0.5) * size / IMAGE_PX;
        const double wz = (y + 0.5) * size / IMAGE_PX;
        const bool water = wx < WATER_EDGE;
        const bool road = !water && std::abs(wz - size / 2) < 40.0;
        const bool park = !water && !road && wx > size * 0.6 && wz < size * 0.45;
        glm::u8vec4 colour{150, 144, 134, 255};
        if (water) colour = {40, 66, 80, 255};
        if (road) colour = {82, 82, 84, 255};
        if (park) colour = {84, 116, 62, 255};
        if (!water && !road && !park && (x / 4 + y / 4) % 3 == 0) colour = {120, 110, 104, 255};
        ground.set_pixel(x, y, colour);
        mask.set_pixel(x, y, {water ? 255 : 0, road ? 255 : 0, park ? 255 : 0, 255});
      }
    }
    map.ground_path = folder / "ground.png";
    map.mask_path = folder / "mask.png";
    EXPECT_TRUE(ground.save_png(map.ground_path).ok);
    EXPECT_TRUE(mask.save_png(map.mask_path).ok);
  }
};

// A user folder of its own per test, with helpers to write the settings file and to build worlds.
class WorldTest : public TempUserDirTest {
 protected:
  void set_settings(const Json& settings) { ASSERT_TRUE(write_settings(settings)); }

  // A world of `map` (none: no map data) entered into a tree, deferred or built whole.
  World& enter(const MapData* map, bool deferred = false) {
    auto world = std::make_unique<World>();
    world->map_data = map;
    world->defer_build = deferred;
    tree_.set_scene(std::move(world));
    return static_cast<World&>(*tree_.current_scene());
  }

  Tree tree_;
};

}  // namespace quarn
