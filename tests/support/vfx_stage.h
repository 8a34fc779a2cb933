#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "world/vfx.h"
#include "world/world.h"

namespace quarn {

// An effects node in a tree beside a deferred world of a map (none without), bound to a battle on that
// map and to a root (not in the tree) whose camera the caller places. The world and the node read the
// user's settings as they are when it is made; shared by the effects tests and their benchmark.
struct VfxStage {
  ShellParts parts;
  ScreenSettings screen;
  std::unique_ptr<Root> root;
  Game game;
  Tree tree;
  World* world = nullptr;
  Vfx* vfx = nullptr;
  Camera3D* camera = nullptr;

  VfxStage(const MapData& map, std::uint64_t seed, bool with_world = true) {
    root = std::make_unique<Root>(parts, screen, StartOptions{});
    camera = root->add_child(std::make_unique<Camera3D>("Camera"));
    root->camera = camera;
    game.map_data = &map;
    tree.set_scene(std::make_unique<Node3D>("scene"));
    Node* top = tree.current_scene();
    if (with_world) {
      auto made = std::make_unique<World>();
      made->map_data = &map;
      made->defer_build = true;
      world = top->add_child(std::move(made));
    }
    vfx = top->add_child(std::make_unique<Vfx>());
    vfx->seed(seed);
    vfx->setup(game, world, *root);
  }
};

}  // namespace quarn
