#pragma once

#include <optional>

#include "platform/ui/control.h"

namespace quarn {

// A vertical scroll area: its first visible child is as wide as the area and at least as tall, moved up
// by the scroll offset and clipped to the area. The wheel and dragging scroll it; a drag that starts
// on a button inside cancels that button's press. The offset is kept as set and limited only when
// laid out, so it survives emptying and refilling the content in one frame.
class Scroll : public Control {
 public:
  static constexpr float kWheelStep = 60.0f;
  static constexpr float kDragThreshold = 10.0f;

  explicit Scroll(std::string name = {});

  float scroll() const { return offset_; }
  void set_scroll(float offset);
  // How far the content can move (0 when it fits).
  float max_scroll() const;
  bool dragging() const { return dragging_; }

  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;
  void draw(Canvas& canvas) override;
  void input(InputEvent& event) override;

 private:
  Control* content() const;

  float offset_ = 0.0f;
  std::optional<glm::vec2> press_at_;
  float press_offset_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace quarn
