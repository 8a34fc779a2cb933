#pragma once

#include "platform/ui/control.h"

namespace quarn {

// Keeps each visible child at its minimum size in the middle of its own rectangle.
class Center : public Control {
 public:
  explicit Center(std::string name = {});
  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;
};

}  // namespace quarn
