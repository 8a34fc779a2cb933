#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/h_slider.h"

namespace quarn {

// The overlay above every other layer: gold tap ripples and full-screen page wipes, and press
// feedback for every button and slider of the program, fitted as each enters the tree. It does no
// work per frame while nothing is shown. Installed through UIMotion::install.
class UiMotionLayer : public CanvasLayer {
 public:
  static constexpr int ORDER = 128;
  static constexpr std::size_t MAX_RIPPLES = 10;

  struct Ripple {
    glm::vec2 pos{0.0f};  // screen px
    double t = 0.0;       // age, s
    double dur = 0.42;
    float r0 = 8.0f, r1 = 44.0f;
    float str = 1.0f;
  };
  struct Wipe {
    double t = 0.0;
    double dur = 0.38;
    float dir = 1.0f;  // 0 or more: left to right
  };

  UiMotionLayer();

  // Press feedback: a squash and spring-back and a ripple for a button, a ripple at the thumb when a
  // slider's drag starts. Each control is fitted once.
  void attach_button(const Ref<Button>& button);
  void attach_slider(const Ref<HSlider>& slider);
  void add_ripple(glm::vec2 pos, float radius = 44.0f, float strength = 1.0f);
  void add_wipe(float dir, double dur);

  const std::deque<Ripple>& ripples() const { return ripples_; }
  const std::vector<Wipe>& wipes() const { return wipes_; }
  // The full-screen canvas the effects are drawn on.
  CustomDraw* fx() const { return fx_.get(); }

  // All wipes, then all ripples, on a screen of `screen` px.
  void draw_effects(Canvas& canvas, glm::vec2 screen) const;
  static void draw_wipe(Canvas& canvas, const Wipe& wipe, glm::vec2 screen);
  static void draw_ripple(Canvas& canvas, const Ripple& ripple);

  void ready() override;
  void process(double delta) override;

 private:
  void fit(Node* node);
  void fit_subtree(Node* node);
  void effects_changed();

  Ref<CustomDraw> fx_;
  std::deque<Ripple> ripples_;
  std::vector<Wipe> wipes_;
};

}  // namespace quarn
