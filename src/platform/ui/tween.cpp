/*
 * Plays groups of steps one after another, with the steps inside a group sharing one clock. The
 * builder methods all append through add(), which either joins the last group or opens a new one.
 * Each frame advance() adds the elapsed time, lets run_group() bring the current group up to date
 * and moves on once all its steps are done. A callback step may free or kill the tween, so its
 * survival is checked before its members are used again.
 */
#include "platform/ui/tween.h"

#include <algorithm>

#include "platform/ui/control.h"

namespace quarn {

Tween* Tween::create(Node& owner) {
  // The owner node holds the tween. The returned pointer must not be used after the tween has
  // freed itself, which follows both finishing and kill().
  return owner.add_child(std::make_unique<Tween>());
}

Tween::Tween() : Node("Tween") {}

Tween& Tween::set_parallel(bool on) {
  parallel_all_ = on;
  return *this;
}

Tween& Tween::parallel() {
  next_parallel_ = true;
  return *this;
}

Tween& Tween::set_ease(Easing easing) {
  // Ignored before the first step. Otherwise the last group is never empty, because add() opens a
  // group and fills it in the same call.
  if (!groups_.empty()) groups_.back().back().easing = easing;
  return *this;
}

Tween& Tween::delay(double seconds) {
  if (!groups_.empty()) groups_.back().back().delay = std::max(seconds, 0.0);
  return *this;
}

Tween& Tween::add(Step step) {
  // The first step always opens a group, whatever the flags say. Adding A, then parallel() and B,
  // then C gives the groups {A, B} and {C}.
  if (groups_.empty() || !(parallel_all_ || next_parallel_)) groups_.emplace_back();
  groups_.back().push_back(std::move(step));
  // parallel() counts for one step only, unlike set_parallel().
  next_parallel_ = false;
  running_ = true;
  return *this;
}

Tween& Tween::tween_float(std::function<float()> get, std::function<void(float)> set, float to,
                          double seconds) {
  // Shared by the two closures below: begin fills it when the step starts and apply reads it on
  // every update. Reading it at build time would miss changes made by earlier steps.
  auto from = std::make_shared<float>(0.0f);
  Step step;
  step.duration = std::max(seconds, 0.0);
  step.begin = [get = std::move(get), from] { *from = get(); };
  // From 10 to 30, k = 0.25 sets 15.
  step.apply = [set = std::move(set), from, to](float k) { set(*from + (to - *from) * k); };
  return add(std::move(step));
}

Tween& Tween::tween_float_from(std::function<void(float)> set, float from, float to, double seconds) {
  Step step;
  step.duration = std::max(seconds, 0.0);
  // The start value is already known here, so the step needs no begin.
  step.apply = [set = std::move(set), from, to](float k) { set(from + (to - from) * k); };
  return add(std::move(step));
}

Tween& Tween::tween_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                         double seconds) {
  auto from = std::make_shared<glm::vec2>(0.0f);
  Step step;
  step.duration = std::max(seconds, 0.0);
  step.begin = [get = std::move(get), from] { *from = get(); };
  step.apply = [set = std::move(set), from, to](float k) { set(*from + (to - *from) * k); };
  return add(std::move(step));
}

Tween& Tween::tween_color(std::function<Color()> get, std::function<void(Color)> set, Color to,
                          double seconds) {
  auto from = std::make_shared<Color>();
  Step step;
  step.duration = std::max(seconds, 0.0);
  step.begin = [get = std::move(get), from] { *from = get(); };
  step.apply = [set = std::move(set), from, to](float k) { set(from->lerp(to, k)); };
  return add(std::move(step));
}

Tween& Tween::tween_interval(double seconds) {
  Step step;
  step.duration = std::max(seconds, 0.0);
  // With nothing to begin, apply or call, the step only keeps its group open for the duration.
  return add(std::move(step));
}

Tween& Tween::tween_callback(std::function<void()> callback) {
  // The duration stays 0, so the step completes in the same pass that calls the callback.
  Step step;
  step.callback = std::move(callback);
  return add(std::move(step));
}

Tween& Tween::tween_opacity(Control& control, float to, double seconds) {
  // Through a handle: a control freed while the tween runs is left alone.
  const Ref<Control> c(&control);
  return tween_float([c] { return c ? c->modulate().a : 0.0f; },
                     [c](float a) {
                       if (c) c->set_modulate(Color{}.with_alpha(a));
                     },
                     to, seconds);
}

Tween& Tween::tween_scale(Control& control, glm::vec2 to, double seconds) {
  const Ref<Control> c(&control);
  return tween_vec2([c] { return c ? c->scale() : glm::vec2(1.0f); },
                    [c](glm::vec2 s) {
                      if (c) c->set_scale(s);
                    },
                    to, seconds);
}

Tween& Tween::tween_offsets(Control& control, const std::array<float, 4>& to, double seconds) {
  const Ref<Control> c(&control);
  auto from = std::make_shared<std::array<float, 4>>();
  Step step;
  step.duration = std::max(seconds, 0.0);
  step.begin = [c, from] {
    if (c) *from = c->offsets();
  };
  step.apply = [c, from, to](float k) {
    // If the control was already gone when the step began, the start values stay zero, but this
    // return keeps them from being used.
    if (!c) return;
    std::array<float, 4> now{};
    for (std::size_t i = 0; i < 4; ++i) now[i] = (*from)[i] + (to[i] - (*from)[i]) * k;
    c->set_offsets(now);
  };
  return add(std::move(step));
}

bool Tween::run_group(std::vector<Step>& group, double t, const Ref<Node>& self) {
  bool all_done = true;
  for (Step& step : group) {
    // Finished steps are skipped while longer ones in the group go on, so a final value is not
    // applied over and over.
    if (step.done) continue;
    if (t < step.delay) {
      all_done = false;
      continue;
    }
    if (!step.started) {
      // Set before the calls below, so a callback that advances the tween again does not run a
      // second time.
      step.started = true;
      if (step.begin) step.begin();
      if (step.callback) {
        step.callback();
        // The callback may have freed this tween (with its owner) or killed it.
        if (!self || !running_) return false;
      }
    }
    const double local = t - step.delay;
    // Delay 0.5 and duration 2 at t = 1 give 0.25. Capping at 1 makes the last update land on the
    // end of the curve, and a zero duration goes there directly.
    const float fraction =
        step.duration > 0.0 ? static_cast<float>(std::min(local / step.duration, 1.0)) : 1.0f;
    if (step.apply) step.apply(ease(step.easing, fraction));
    // Tests the linear fraction, not the eased one, so completion depends on time alone whatever
    // the curve returns.
    if (fraction >= 1.0f) {
      step.done = true;
    } else {
      all_done = false;
    }
  }
  return all_done;
}

void Tween::advance(double seconds) {
  if (!running_) return;
  const Ref<Node> self(this);
  elapsed_ += seconds;
  group_time_ += seconds;
  while (current_ < groups_.size()) {
    std::vector<Step>& group = groups_[current_];
    // False means either that steps are still running or that the tween was freed or killed; in
    // both cases no member may be touched after this.
    if (!run_group(group, group_time_, self)) return;
    // Time past the end of this group carries over into the next.
    double length = 0.0;
    // The slowest step, delay included, sets the group's length. A length of 1.0 reached at 1.3
    // leaves 0.3 for the next group, so one long frame can pass through several groups.
    for (const Step& step : group) length = std::max(length, step.delay + step.duration);
    group_time_ -= length;
    ++current_;
  }
  // Cleared before the signal, so listeners see a stopped tween and a nested advance() returns at
  // once.
  running_ = false;
  finished.emit();
  queue_free();
}

void Tween::kill() {
  // Stops without emitting finished; properties keep the values they were last given.
  running_ = false;
  queue_free();
}

}  // namespace quarn
