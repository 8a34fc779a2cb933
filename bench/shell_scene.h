#pragma once

// A root assembled directly to the menu, without a window, in a fresh user folder removed at exit.

#include <memory>

#include "core/temporary_user_dir.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "world/world.h"

namespace bench_shell {

struct Scene {
  quarn::ShellParts parts;
  quarn::ScreenSettings screen;
  quarn::Tree tree;
  Scene() {
    static const quarn::TemporaryUserDir folder;  // for the whole run, removed at exit
    tree.set_viewport_size({1280.0f, 720.0f});
    parts.make_world = [] { return std::make_unique<quarn::World>(); };
    quarn::Root::statics() = {};
    quarn::Root::statics().splash_shown = true;
    tree.set_scene(std::make_unique<quarn::Root>(parts, screen, quarn::StartOptions{}));
  }
  quarn::Root& root() { return *dynamic_cast<quarn::Root*>(tree.current_scene()); }
};

}  // namespace bench_shell
