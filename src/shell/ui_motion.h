#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "platform/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/control.h"

namespace quarn {

class Node;
class UiMotionLayer;

// Gold of the interface.
inline constexpr Color C_GOLD{0xc9 / 255.0f, 0xa2 / 255.0f, 0x27 / 255.0f, 1.0f};
inline constexpr Color C_GOLD_DIM{0xb0 / 255.0f, 0x8d / 255.0f, 0x2a / 255.0f, 1.0f};
inline constexpr Color C_GOLD_BRIGHT{0xf2 / 255.0f, 0xd2 / 255.0f, 0x7a / 255.0f, 1.0f};

// The marks a control carries for its motion (named metadata), so any caller can stop it.
inline constexpr const char* UI_TW = "_ui_tw";                            // library animation
inline constexpr const char* UI_MOTION_TW = "_ui_motion_tw";              // press animation
inline constexpr const char* UI_BASE_OFFSETS = "_ui_base_offsets";        // a slide's base (l, t, r, b)
inline constexpr const char* UI_SLIDE_ACTIVE = "_ui_slide_active";        // a slide is under way
inline constexpr const char* UI_MOTION_ATTACHED = "_ui_motion_attached";  // button fitted
inline constexpr const char* UI_MOTION_SLIDER = "_ui_motion_slider";      // slider fitted

// The interface's one feel: short animations any screen calls without an instance, and the overlay
// layer's ripples and page wipes. Times in seconds, sizes and offsets in pixels. Every function
// ignores a missing or freed control; each first stops the control's running motions, so a new
// motion always replaces the old one. Main thread only.
class UIMotion {
 public:
  using Callback = std::function<void()>;

  // Installs the overlay layer under `root` unless one is installed and in the tree.
  static void install(Node* root);
  // The installed layer; none once it was freed or left the tree.
  static UiMotionLayer* installed();

  static void ripple_at(glm::vec2 pos, float radius = 44.0f, float strength = 1.0f);
  static void page_wipe(float dir = 1.0f, double dur = 0.38);

  static void cancel(const Ref<Control>& ctrl);
  static void pop_in(const Ref<Control>& ctrl, double dur = 0.26, float from_scale = 0.96f,
                     double delay = 0.0, float from_alpha = 0.0f);
  static void slide_in(const Ref<Control>& ctrl, glm::vec2 offset = {26.0f, 0.0f}, double dur = 0.3,
                       double delay = 0.0, bool fade = true);
  static void fade_in(const Ref<Control>& ctrl, double dur = 0.28, double delay = 0.0,
                      float from_alpha = 0.0f);
  static void stagger_in(const Ref<Node>& container, int max_n = 10, double step = 0.03, double dur = 0.22,
                         float from_scale = 0.965f, double delay0 = 0.0);
  static void pulse(const Ref<Control>& ctrl, float amount = 1.03f, double dur = 0.22);
  static void text_refresh(const Ref<Control>& ctrl, double dur = 0.18, float from_alpha = 0.35f);
  static void content_swap(const Ref<Control>& ctrl, double dur = 0.2);
  static void close_panel(const Ref<Control>& panel, double dur = 0.14, Callback cb = {});
  static void fade_out_hide(const Ref<Control>& ctrl, double dur = 0.16, Callback cb = {});

 private:
  static Ref<UiMotionLayer> inst_;
};

// Stops a control's library and press animations and puts a slide under way back to its base.
void stop_ui_motions(Control& control);
// Scale acts only on controls larger than 1 x 1 px; those are scaled about their centre.
bool is_scalable(const Control& control);

}  // namespace quarn
