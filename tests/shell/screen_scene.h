#pragma once

#include <memory>

#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/control.h"
#include "shell/ui_motion.h"

namespace quarn::testing_ui {

// A tree whose scene is one full-screen control with the motion layer installed, laid out every frame
// at `size`, stepped at a steady 60 frames per second.
struct ScreenScene {
  explicit ScreenScene(glm::vec2 screen = {1920.0f, 1080.0f}) : size(screen) {
    tree.set_viewport_size(size);
    tree.set_layout_hook([this](Tree& t) { CanvasScene::layout(*t.root(), size); });
    auto made = std::make_unique<Control>("Scene");
    made->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
    made->set_mouse_filter(MouseFilter::Ignore);
    root = made.get();
    tree.set_scene(std::move(made));
    UIMotion::install(root);
  }
  template <typename T>
  T* add(std::unique_ptr<T> control) {
    T* added = root->add_child(std::move(control));
    CanvasScene::layout(*tree.root(), size);
    return added;
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) tree.step(dt);
  }
  void seconds(double s, double dt = 1.0 / 60.0) { frames(static_cast<int>(s / dt + 0.5), dt); }

  glm::vec2 size;
  Tree tree;
  Control* root = nullptr;
};

}  // namespace quarn::testing_ui
