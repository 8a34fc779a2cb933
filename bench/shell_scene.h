#pragma once

// A root assembled directly to the menu, without a window, in a fresh user folder removed at the end.

#include <filesystem>
#include <memory>

#include "core/files.h"
#include "platform/tree.h"
#include "shell/root.h"

namespace bench_shell {

struct UserFolder {
  UserFolder() : path(quarn::use_temporary_user_dir()) {}
  ~UserFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};
inline UserFolder& user_folder() {
  static UserFolder folder;
  return folder;
}

struct Scene {
  quarn::ShellParts parts;
  quarn::ScreenSettings screen;
  quarn::Tree tree;
  Scene() {
    user_folder();
    tree.set_viewport_size({1280.0f, 720.0f});
    quarn::Root::statics() = {};
    quarn::Root::statics().splash_shown = true;
    tree.set_scene(std::make_unique<quarn::Root>(parts, screen, quarn::StartOptions{}));
  }
  quarn::Root& root() { return *dynamic_cast<quarn::Root*>(tree.current_scene()); }
};

}  // namespace bench_shell
