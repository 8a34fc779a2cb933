#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/node.h"
#include "platform/ref.h"
#include "platform/signal.h"
#include "platform/ui/color.h"
#include "platform/ui/easing.h"

namespace quarn {

class Control;

// A timeline of property changes, a child node of its owner: it runs in the owner's frames and ends
// with it. Steps run one after another; a step added after `parallel()` (or every step while
// `set_parallel(true)`) runs together with the one before. A step's start value, when not given, is
// read as the step begins.
class Tween : public Node {
 public:
  // A new tween under `owner`, running from the next frame.
  static Tween* create(Node& owner);

  Tween();

  Tween& set_parallel(bool on);
  // The next step runs alongside the previous one.
  Tween& parallel();
  // Easing of the step added last (linear until set).
  Tween& set_ease(Easing easing);
  // Delay before the step added last.
  Tween& delay(double seconds);

  Tween& tween_float(std::function<float()> get, std::function<void(float)> set, float to, double seconds);
  Tween& tween_float_from(std::function<void(float)> set, float from, float to, double seconds);
  Tween& tween_vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                    double seconds);
  Tween& tween_color(std::function<Color()> get, std::function<void(Color)> set, Color to, double seconds);
  Tween& tween_interval(double seconds);
  Tween& tween_callback(std::function<void()> callback);

  // Control properties: opacity (modulate alpha, tint replaced by white), scale, the four offsets.
  Tween& tween_opacity(Control& control, float to, double seconds);
  Tween& tween_scale(Control& control, glm::vec2 to, double seconds);
  Tween& tween_offsets(Control& control, const std::array<float, 4>& to, double seconds);

  // Advances the timeline; past the last step it stops, emits `finished` and frees itself.
  void advance(double seconds);
  void kill();
  bool running() const { return running_; }
  double elapsed() const { return elapsed_; }

  Signal<> finished;

  void process(double delta) override { advance(delta); }

 private:
  struct Step {
    double delay = 0.0;
    double duration = 0.0;
    Easing easing = Easing::linear;
    std::function<void()> begin;       // captures the start value
    std::function<void(float)> apply;  // eased fraction 0..1
    std::function<void()> callback;
    bool started = false;
    bool done = false;
  };
  Tween& add(Step step);
  // Runs a group's steps up to local time t; true when all are done. Stops at once when a callback
  // freed or killed the tween.
  bool run_group(std::vector<Step>& group, double t, const Ref<Node>& self);

  std::vector<std::vector<Step>> groups_;
  std::size_t current_ = 0;
  double group_time_ = 0.0;
  double elapsed_ = 0.0;
  bool parallel_all_ = false;
  bool next_parallel_ = false;
  bool running_ = true;
};

}  // namespace quarn
