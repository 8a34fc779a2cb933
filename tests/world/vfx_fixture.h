#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/game.h"
#include "world/vfx.h"
#include "world_fixture.h"

namespace quarn {

// An effects node in a tree beside a deferred world of the fixture city, bound to a battle on that map
// and to a root (not in the tree) whose camera the test places.
struct VfxScene {
  std::unique_ptr<FixtureCity> city;
  ShellParts parts;
  ScreenSettings screen;
  std::unique_ptr<Root> root;
  Game game;
  Tree tree;
  World* world = nullptr;
  Vfx* vfx = nullptr;
  Camera3D* camera = nullptr;

  // Reads the user's settings as they are now; without a world the node keeps its defaults.
  explicit VfxScene(const std::filesystem::path& folder, bool with_world = true) {
    city = std::make_unique<FixtureCity>(folder);
    root = std::make_unique<Root>(parts, screen, StartOptions{});
    camera = root->add_child(std::make_unique<Camera3D>("Camera"));
    root->camera = camera;
    camera->position = {1000.0f, 5000.0f, 1000.0f};
    game.map_data = &city->map;
    tree.set_scene(std::make_unique<Node3D>("scene"));
    Node* top = tree.current_scene();
    if (with_world) {
      auto made = std::make_unique<World>();
      made->map_data = &city->map;
      made->defer_build = true;
      world = top->add_child(std::move(made));
    }
    vfx = top->add_child(std::make_unique<Vfx>());
    vfx->seed(7);
    vfx->setup(game, world, *root);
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
