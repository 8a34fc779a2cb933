/*
 * Runs short opacity, scale and offset animations on controls and forwards ripples and wipes to
 * the overlay layer. Each motion stops whatever the control was doing, writes its starting values
 * and then builds a tween, whose reference is kept in the control's own metadata so that the next
 * motion can find and kill it. Entrances with a scale go through appear, exits through disappear,
 * and slide_in also stores the resting offsets so that an interrupted slide can be put back.
 */
#include "shell/ui_motion.h"

#include <algorithm>
#include <memory>

#include "platform/ui/tween.h"
#include "shell/ui_motion_layer.h"

namespace quarn {

Ref<UiMotionLayer> UIMotion::inst_;

namespace {

// The mark is removed even when it holds no live tween, so a stale reference does not stay on the
// control.
void kill_marked_tween(Control& control, const char* key) {
  if (const Ref<Node>* held = control.meta_as<Ref<Node>>(key)) {
    if (auto* tween = dynamic_cast<Tween*>(held->get())) tween->kill();
  }
  control.remove_meta(key);
}

// This replaces the whole modulate colour, so a tint set on the control goes along with its old
// alpha.
void set_opacity(Control& control, float alpha) {
  control.set_modulate(Color{}.with_alpha(alpha));
}

// The control's new library animation, replacing the one before.
Tween& library_animation(Control& control) {
  Tween* tween = Tween::create(control);
  // The key is overwritten without killing the tween it held, so callers run stop_ui_motions
  // first.
  control.set_meta(UI_TW, Ref<Node>(tween));
  return *tween;
}

// The pivot comes from the size at this moment and does not follow a later resize.
void centre_pivot(Control& control) {
  control.set_pivot(control.size() * 0.5f);
}

// Controls the functions that need the tree act on.
Control* live_in_tree(const Ref<Control>& ctrl) {
  Control* c = ctrl.get();
  return c && c->is_inside_tree() ? c : nullptr;
}

// Shows `c` at `from_alpha` (and `from_scale` when scalable) and brings both to 1 after `delay`.
void appear(Control& c, double dur, float from_scale, double delay, float from_alpha) {
  // Stopping comes before the starting values, because it may restore offsets and an old tween
  // could otherwise write over them.
  stop_ui_motions(c);
  c.show();
  set_opacity(c, from_alpha);
  Tween& tw = library_animation(c);
  tw.tween_opacity(c, 1.0f, dur).set_ease(Easing::sine_out).delay(delay);
  if (is_scalable(c)) {
    centre_pivot(c);
    c.set_scale(glm::vec2(from_scale));
    // Running in parallel with the same delay keeps scale and fade in step; back_out overshoots 1
    // slightly before settling.
    tw.parallel().tween_scale(c, glm::vec2(1.0f), dur).set_ease(Easing::back_out).delay(delay);
  }
}

// Opacity to 0 (and scale to `to_scale` when given and scalable), then hidden and reset, then `cb`.
void disappear(const Ref<Control>& ctrl, double dur, float to_scale, UIMotion::Callback cb) {
  Control* c = ctrl.get();
  // A missing or already hidden control ends here, and cb is not called.
  if (!c || !c->visible()) return;
  stop_ui_motions(*c);
  Tween& tw = library_animation(*c);
  tw.tween_opacity(*c, 0.0f, dur).set_ease(Easing::sine_in);
  if (to_scale != 1.0f && is_scalable(*c)) {
    centre_pivot(*c);
    tw.parallel().tween_scale(*c, glm::vec2(to_scale), dur).set_ease(Easing::sine_in);
  }
  // This step follows the fade. The control is hidden before its opacity and scale return to 1, so
  // the reset is not seen, and cb runs last on a control ready to be shown again.
  tw.tween_callback([ctrl, cb = std::move(cb)] {
    Control* done = ctrl.get();
    if (!done) return;
    done->hide();
    set_opacity(*done, 1.0f);
    done->set_scale(glm::vec2(1.0f));
    if (cb) cb();
  });
}

}  // namespace

bool is_scalable(const Control& control) {
  return control.size().x > 1.0f && control.size().y > 1.0f;
}

// Tweens die before the offsets are restored, so a slide cannot overwrite the base. The stored
// base counts only while UI_SLIDE_ACTIVE is set. Opacity and scale stay where the motion left
// them; callers set those themselves.
void stop_ui_motions(Control& control) {
  kill_marked_tween(control, UI_TW);
  kill_marked_tween(control, UI_MOTION_TW);
  const bool* sliding = control.meta_as<bool>(UI_SLIDE_ACTIVE);
  if (sliding && *sliding) {
    if (const glm::vec4* base = control.meta_as<glm::vec4>(UI_BASE_OFFSETS)) {
      control.set_offsets(base->x, base->y, base->z, base->w);
    }
  }
  control.remove_meta(UI_SLIDE_ACTIVE);
}

void UIMotion::install(Node* root) {
  if (!root || installed()) return;
  auto layer = std::make_unique<UiMotionLayer>();
  inst_ = root->add_child(std::move(layer));
}

UiMotionLayer* UIMotion::installed() {
  UiMotionLayer* layer = inst_.get();
  return layer && layer->is_inside_tree() ? layer : nullptr;
}

void UIMotion::ripple_at(glm::vec2 pos, float radius, float strength) {
  if (UiMotionLayer* layer = installed()) layer->add_ripple(pos, radius, strength);
}

void UIMotion::page_wipe(float dir, double dur) {
  if (UiMotionLayer* layer = installed()) layer->add_wipe(dir, dur);
}

// No tween is created here, so this also works on a control outside the tree.
void UIMotion::cancel(const Ref<Control>& ctrl) {
  Control* c = ctrl.get();
  if (!c) return;
  stop_ui_motions(*c);
  c->set_scale(glm::vec2(1.0f));
  set_opacity(*c, 1.0f);
}

void UIMotion::pop_in(const Ref<Control>& ctrl, double dur, float from_scale, double delay,
                      float from_alpha) {
  if (Control* c = live_in_tree(ctrl)) appear(*c, dur, from_scale, delay, from_alpha);
}

void UIMotion::fade_in(const Ref<Control>& ctrl, double dur, double delay, float from_alpha) {
  Control* c = live_in_tree(ctrl);
  if (!c) return;
  stop_ui_motions(*c);
  c->show();
  set_opacity(*c, from_alpha);
  library_animation(*c).tween_opacity(*c, 1.0f, dur).set_ease(Easing::sine_out).delay(delay);
}

void UIMotion::slide_in(const Ref<Control>& ctrl, glm::vec2 offset, double dur, double delay, bool fade) {
  Control* c = live_in_tree(ctrl);
  if (!c) return;
  stop_ui_motions(*c);  // a slide under way is back at its true base now
  const std::array<float, 4> base = c->offsets();
  // The base is saved before the shift, because an interrupted slide has no other record of the
  // resting place.
  c->set_meta(UI_BASE_OFFSETS, glm::vec4(base[0], base[1], base[2], base[3]));
  c->set_meta(UI_SLIDE_ACTIVE, true);
  // Opposite edges move by the same amount, so the size is kept: offsets (10, 20, 110, 60) with a
  // shift of (26, 0) start at (36, 20, 136, 60).
  c->set_offsets(base[0] + offset.x, base[1] + offset.y, base[2] + offset.x, base[3] + offset.y);
  set_opacity(*c, fade ? 0.0f : 1.0f);
  c->show();
  Tween& tw = library_animation(*c);
  tw.tween_offsets(*c, base, dur).set_ease(Easing::quint_out).delay(delay);
  if (fade)
    tw.parallel().tween_opacity(*c, 1.0f, std::min(dur, 0.24)).set_ease(Easing::sine_out).delay(delay);
  // Clearing the mark matters: otherwise a later motion would put the control back to this base
  // even after a new layout.
  tw.tween_callback([ctrl, base] {
    if (Control* done = ctrl.get()) {
      done->set_offsets(base);
      done->remove_meta(UI_SLIDE_ACTIVE);
    }
  });
}

void UIMotion::stagger_in(const Ref<Node>& container, int max_n, double step, double dur, float from_scale,
                          double delay0) {
  Node* parent = container.get();
  if (!parent) return;
  int k = 0;
  for (const auto& child : parent->children()) {
    if (k >= max_n) break;
    Control* c = as_control(child.get());
    // Skipped children use up neither a place in max_n nor a delay step, so the third visible
    // control starts at delay0 + 2 * step.
    if (!c || !c->visible()) continue;
    appear(*c, dur, from_scale, delay0 + k * step, 0.0f);
    ++k;
  }
}

void UIMotion::pulse(const Ref<Control>& ctrl, float amount, double dur) {
  Control* c = live_in_tree(ctrl);
  if (!c || c->size().x < 1.0f || c->size().y < 1.0f) return;
  stop_ui_motions(*c);
  centre_pivot(*c);
  Tween& tw = library_animation(*c);
  // The two steps run one after the other: at 0.22 s, 0.088 s to reach the amount and 0.132 s to
  // return.
  tw.tween_scale(*c, glm::vec2(amount), 0.4 * dur).set_ease(Easing::sine_out);
  tw.tween_scale(*c, glm::vec2(1.0f), 0.6 * dur).set_ease(Easing::back_out);
}

// Unlike fade_in this does not show the control, so a hidden one stays hidden.
void UIMotion::text_refresh(const Ref<Control>& ctrl, double dur, float from_alpha) {
  Control* c = live_in_tree(ctrl);
  if (!c) return;
  stop_ui_motions(*c);
  set_opacity(*c, from_alpha);
  library_animation(*c).tween_opacity(*c, 1.0f, dur).set_ease(Easing::sine_out);
}

void UIMotion::content_swap(const Ref<Control>& ctrl, double dur) {
  text_refresh(ctrl, dur, 0.3f);
}

void UIMotion::close_panel(const Ref<Control>& panel, double dur, Callback cb) {
  disappear(panel, dur, 0.955f, std::move(cb));
}

void UIMotion::fade_out_hide(const Ref<Control>& ctrl, double dur, Callback cb) {
  // A target scale of exactly 1 makes disappear skip the scale tween and only fade.
  disappear(ctrl, dur, 1.0f, std::move(cb));
}

}  // namespace quarn
