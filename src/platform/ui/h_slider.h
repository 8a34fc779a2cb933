#pragma once

#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

namespace quarn {

// A horizontal slider between min and max in steps. Pressing on it starts a drag (`drag_started`) and
// moves the value to the pointer; `value_changed` fires on each change made by the player or by
// set_value, never by set_value_no_signal.
class HSlider : public Control {
 public:
  explicit HSlider(std::string name = {});

  void set_range(double min, double max, double step = 1.0);
  double min() const { return min_; }
  double max() const { return max_; }
  void set_value(double value);
  void set_value_no_signal(double value);
  double value() const { return value_; }
  bool dragging() const { return dragging_; }
  // The thumb's centre in the slider's own pixels.
  glm::vec2 thumb_position() const;
  void set_looks(const StyleBox& track, const StyleBox& fill, Color thumb, float thumb_radius);

  Signal<double> value_changed;
  Signal<> drag_started;
  Signal<> drag_ended;

  glm::vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(InputEvent& event) override;
  void visibility_changed() override;

 private:
  // Clamps and snaps; true when the value changed.
  bool apply(double value);
  double value_at(float local_x) const;

  double min_ = 0.0;
  double max_ = 100.0;
  double step_ = 1.0;
  double value_ = 0.0;
  bool dragging_ = false;
  StyleBox track_;
  StyleBox fill_;
  Color thumb_color_;
  float thumb_radius_ = 8.0f;
};

}  // namespace quarn
