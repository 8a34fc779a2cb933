/*
 * Draws tap ripples and page wipes on one full-screen canvas and connects press feedback to
 * buttons and sliders. ready builds the canvas, listens for nodes added later and walks those
 * already present. New effects are appended to two lists and switch processing on; process ages
 * them, removes the finished ones and switches itself off once both lists are empty. Button
 * handlers use the same stop function as UIMotion, so press and library animations replace each
 * other instead of competing for the scale.
 */
#include "shell/ui_motion_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tree.h"
#include "platform/ui/tween.h"
#include "shell/ui_motion.h"

namespace quarn {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color VEIL{0.012f, 0.015f, 0.022f, 1.0f};
constexpr int WIPE_STRIPS = 18;
constexpr int WIPE_SPARKS = 10;

// Subtracting the floor keeps negative input in range too: -0.25 gives 0.75.
float fract(float v) {
  return v - std::floor(v);
}

// The button's press animation, replacing the one before.
void press_animation(Button& button, glm::vec2 scale, double seconds, Easing easing) {
  // Callers stop the running motions first, since the mark is overwritten here without killing the
  // tween it held.
  Tween* tween = Tween::create(button);
  tween->tween_scale(button, scale, seconds).set_ease(easing);
  button.set_meta(UI_MOTION_TW, Ref<Node>(tween));
}

}  // namespace

UiMotionLayer::UiMotionLayer() : CanvasLayer(ORDER, "UiMotionLayer") {}

void UiMotionLayer::ready() {
  auto canvas = std::make_unique<CustomDraw>("Fx");
  canvas->set_anchors_preset(AnchorPreset::full_rect);
  // The canvas covers the whole screen, so it must let the mouse through to the controls below.
  canvas->set_mouse_filter(MouseFilter::Ignore);
  // The size is read at each draw, so effects follow a change of screen size.
  canvas->on_draw = [this](Canvas& c) { draw_effects(c, fx_ ? fx_->size() : glm::vec2(0.0f)); };
  fx_ = add_child(std::move(canvas));

  // Fitted at the end of the frame, once the node and its subtree are fully in the tree.
  tree()->node_added.connect(this, [this](Node* node) {
    Tree* in = tree();  // none while this layer is out of the tree
    if (!in || (!dynamic_cast<Button*>(node) && !dynamic_cast<HSlider*>(node))) return;
    // The node may be freed before the deferred call runs. Holding it as a Ref turns that case
    // into a null pointer, which fails both casts in fit.
    in->call_deferred(Ref<Node>(this), [this, added = Ref<Node>(node)] { fit(added.get()); });
  });
  // Controls already in the tree were added before the connection above, so they are found by
  // walking. One met both ways is fitted once, thanks to its mark.
  fit_subtree(parent() ? parent() : tree()->root());
  set_process(false);
}

void UiMotionLayer::fit(Node* node) {
  if (auto* button = dynamic_cast<Button*>(node)) attach_button(button);
  if (auto* slider = dynamic_cast<HSlider*>(node)) attach_slider(slider);
}

void UiMotionLayer::fit_subtree(Node* node) {
  fit(node);
  for (std::size_t i = 0; i < node->child_count(); ++i) fit_subtree(node->child(i));
}

void UiMotionLayer::attach_button(const Ref<Button>& ref) {
  Button* button = ref.get();
  if (!button || !button->is_inside_tree() || button->has_meta(UI_MOTION_ATTACHED)) return;
  // Without this mark a second fitting would connect the handlers again and give two ripples per
  // press.
  button->set_meta(UI_MOTION_ATTACHED, true);
  // Bound to the button: the feedback lives exactly as long as it does.
  button->button_down.connect(button, [ref] {
    Button* b = ref.get();
    if (!b || b->disabled()) return;
    stop_ui_motions(*b);
    if (is_scalable(*b)) b->set_pivot(b->size() * 0.5f);
    press_animation(*b, glm::vec2(0.925f), 0.075, Easing::sine_out);
  });
  button->button_up.connect(button, [ref] {
    // There is no disabled test here, so a button disabled while held down still springs back.
    Button* b = ref.get();
    if (!b) return;
    stop_ui_motions(*b);
    press_animation(*b, glm::vec2(1.0f), 0.2, Easing::back_out);
  });
  button->pressed.connect(button, [ref] {
    const Button* b = ref.get();
    if (!b) return;
    const glm::vec2 size = b->size();
    const float area = size.x * size.y;
    // The radius grows with the square root of the area: 120 x 40 px gives about 43 px, while a 16
    // x 16 px button is raised to 26. A button with no area gets 44.
    const float radius = area > 0.0f ? std::clamp(0.62f * std::sqrt(area), 26.0f, 110.0f) : 44.0f;
    // Going through UIMotion means the handler keeps no pointer to this layer, which may be gone
    // by then.
    UIMotion::ripple_at(b->global_rect().center(), radius, 1.0f);
  });
  button->visibility_changed_signal.connect(button, [ref] {
    Button* b = ref.get();
    if (!b || b->is_visible_in_tree()) return;
    // A button hidden in mid-press would otherwise reappear at its squashed scale.
    stop_ui_motions(*b);
    b->set_scale(glm::vec2(1.0f));
  });
}

void UiMotionLayer::attach_slider(const Ref<HSlider>& ref) {
  HSlider* slider = ref.get();
  if (!slider || !slider->is_inside_tree() || slider->has_meta(UI_MOTION_SLIDER)) return;
  slider->set_meta(UI_MOTION_SLIDER, true);
  slider->drag_started.connect(slider, [ref] {
    const HSlider* s = ref.get();
    if (!s) return;
    const Rect2 r = s->global_rect();
    // The lower bound avoids dividing by zero when the slider's minimum and maximum are equal.
    const double span = std::max(0.001, s->max() - s->min());
    // A value of 30 on a range of 20 to 60 gives 0.25, so the ripple starts a quarter of the way
    // along.
    const auto along = static_cast<float>(std::clamp((s->value() - s->min()) / span, 0.0, 1.0));
    const glm::vec2 thumb{r.position.x + r.size.x * along, r.position.y + r.size.y * 0.5f};
    UIMotion::ripple_at(thumb, std::clamp(0.9f * r.size.y, 18.0f, 30.0f), 0.75f);
  });
}

void UiMotionLayer::add_ripple(glm::vec2 pos, float radius, float strength) {
  // Ripples are appended in order of age, so the front one dropped here is the oldest.
  if (ripples_.size() >= MAX_RIPPLES) ripples_.pop_front();
  Ripple r;
  r.pos = pos;
  // A radius of 44 starts at 9.68 px; one of 30 would start at 6.6 and is raised to 8.
  r.r0 = std::max(8.0f, 0.22f * radius);
  r.r1 = radius;
  r.str = std::clamp(strength, 0.3f, 1.4f);
  ripples_.push_back(r);
  effects_changed();
}

void UiMotionLayer::add_wipe(float dir, double dur) {
  Wipe w;
  // The minimum also keeps the division by dur in draw_wipe away from zero.
  w.dur = std::max(0.18, dur);
  w.dir = dir;
  wipes_.push_back(w);
  effects_changed();
}

void UiMotionLayer::effects_changed() {
  set_process(true);
  if (fx_) fx_->queue_redraw();
}

void UiMotionLayer::process(double delta) {
  // Taken before the finished effects are erased, so the frame that removes the last one still
  // redraws and clears it from the canvas.
  const bool any = !ripples_.empty() || !wipes_.empty();
  for (Ripple& r : ripples_) r.t += delta;
  for (Wipe& w : wipes_) w.t += delta;
  std::erase_if(ripples_, [](const Ripple& r) { return r.t >= r.dur; });
  std::erase_if(wipes_, [](const Wipe& w) { return w.t >= w.dur; });
  if (any && fx_) fx_->queue_redraw();
  if (ripples_.empty() && wipes_.empty()) set_process(false);
}

void UiMotionLayer::draw_effects(Canvas& canvas, glm::vec2 screen) const {
  for (const Wipe& w : wipes_) draw_wipe(canvas, w, screen);
  for (const Ripple& r : ripples_) draw_ripple(canvas, r);
}

void UiMotionLayer::draw_wipe(Canvas& canvas, const Wipe& wipe, glm::vec2 screen) {
  const float w = screen.x, h = screen.y;
  const auto p = static_cast<float>(std::clamp(wipe.t / wipe.dur, 0.0, 1.0));
  // Cubic ease-out: halfway through the time the wipe has covered 0.875 of its path.
  const float e = 1.0f - std::pow(1.0f - p, 3.0f);
  const bool forward = wipe.dir >= 0.0f;
  canvas.draw_rect({{0.0f, 0.0f}, screen}, VEIL.with_alpha(0.2f * (1.0f - e)));
  const float band = 0.26f * w;
  // The band's centre travels from one band width outside one edge to one band width outside the
  // other, so it enters and leaves unseen. On a 1000 px screen moving forward it goes from -260 to
  // 1260 and is at 1070 at half time.
  const float x = forward ? -band + (w + 2.0f * band) * e : w + band - (w + 2.0f * band) * e;
  for (int k = 0; k < WIPE_STRIPS; ++k) {
    const float f = (static_cast<float>(k) + 0.5f) / WIPE_STRIPS;
    // f is the strip's centre within the band, strictly between 0 and 1, so the sine is positive
    // and the band fades towards both edges.
    const float alpha = 0.085f * std::pow(std::sin(PI * f), 1.5f) * (1.0f - 0.5f * p);
    // The extra 1.5 px makes neighbouring strips overlap, so no gaps show between them.
    canvas.draw_rect({{x - band / 2.0f + f * band, 0.0f}, {band / WIPE_STRIPS + 1.5f, h}},
                     C_GOLD.with_alpha(alpha));
  }
  // The bright line sits just inside the band's front edge, which lies 0.5 of a band from the
  // centre.
  const float lead = forward ? x + 0.46f * band : x - 0.46f * band;
  canvas.draw_rect({{lead, 0.0f}, {2.0f, h}}, C_GOLD_BRIGHT.with_alpha(0.42f * (1.0f - p)));
  for (int k = 0; k < WIPE_SPARKS; ++k) {
    // The sparks jump to new heights at each quarter of the wipe.
    const float s = 0.37f * static_cast<float>(k) + 0.11f * std::floor(4.0f * p);
    // The sine is mapped to 0..1 and scaled to the height. Nothing is random, so wipes on the same
    // screen size repeat the same spark pattern.
    const float y = fract(0.5f * std::sin(17.3f * s) + 0.5f) * h;
    const float sx = x + 0.36f * band * std::sin(31.1f * s + 6.0f * p);
    canvas.draw_circle({sx, y}, 1.4f + 0.8f * std::sin(9.0f * s),
                       C_GOLD_BRIGHT.with_alpha(0.4f * (1.0f - p)));
  }
}

void UiMotionLayer::draw_ripple(Canvas& canvas, const Ripple& ripple) {
  const auto p = static_cast<float>(std::clamp(ripple.t / ripple.dur, 0.0, 1.0));
  // The ring opens fast and then slows: a ripple from 9.68 to 44 px is already at about 37.5 px at
  // half its time.
  const float e = 1.0f - std::pow(1.0f - p, 2.4f);
  const float r = ripple.r0 + (ripple.r1 - ripple.r0) * e;
  const float a = std::pow(1.0f - p, 1.35f) * ripple.str;
  canvas.draw_circle(ripple.pos, 0.62f * r, C_GOLD_BRIGHT.with_alpha(0.055f * a));
  canvas.draw_arc(ripple.pos, r, 0.0f, 2.0f * PI, 40, C_GOLD_BRIGHT.with_alpha(0.62f * a), 1.8f, true);
  canvas.draw_arc(ripple.pos, 0.68f * r, 0.0f, 2.0f * PI, 28, C_GOLD_DIM.with_alpha(0.38f * a), 1.1f, true);
  // The centre dot shrinks with the remaining time while the rings grow, but not below 2 px.
  canvas.draw_circle(ripple.pos, std::max(2.0f, 0.1f * r * (1.0f - p)), C_GOLD_BRIGHT.with_alpha(0.5f * a));
}

}  // namespace quarn
