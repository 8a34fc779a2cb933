#pragma once

#include "platform/ui/control.h"

namespace quarn {

// Places its visible children inside its rectangle less the four margins.
class Margin : public Control {
 public:
  explicit Margin(std::string name = {});

  void set_margins(float left, float top, float right, float bottom);
  void set_margins(float all) { set_margins(all, all, all, all); }
  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;

 private:
  float left_ = 0.0f;
  float top_ = 0.0f;
  float right_ = 0.0f;
  float bottom_ = 0.0f;
};

}  // namespace quarn
