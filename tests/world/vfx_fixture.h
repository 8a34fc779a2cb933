#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/vfx_stage.h"
#include "world_fixture.h"

namespace quarn {

// The fixture city, made before the stage that is bound to its map.
struct VfxCity {
  std::unique_ptr<FixtureCity> city;
};

// The effects stage on the fixture city, seeded 7, its camera high over the middle of the map.
struct VfxScene : VfxCity, VfxStage {
  // Reads the user's settings as they are now; without a world the node keeps its defaults.
  explicit VfxScene(const std::filesystem::path& folder, bool with_world = true)
      : VfxCity{std::make_unique<FixtureCity>(folder)}, VfxStage(city->map, 7, with_world) {
    camera->position = {1000.0f, 5000.0f, 1000.0f};
  }

  // Frames of `dt` seconds through the tree (the node's update, the particles and the timers).
  void run(double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) tree.step(dt);
  }
};

// A fresh user folder per test with helpers to write the quality settings and build scenes.
class VfxTest : public TempUserDirTest {
 protected:
  std::unique_ptr<VfxScene> scene(std::string_view art_fx = "full", std::string_view time = "golden",
                                  bool with_world = true) {
    EXPECT_TRUE(write_settings({{"art_fx", std::string(art_fx)}, {"map_time_manhattan", std::string(time)}}));
    return std::make_unique<VfxScene>(dir_, with_world);
  }
};

}  // namespace quarn
