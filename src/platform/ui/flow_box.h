#pragma once

#include <vector>

#include "platform/ui/control.h"

namespace quarn {

// A row of controls at their minimum sizes that wraps onto further lines where its width ends. Its
// minimum width is its widest child; its height follows the width of the layout pass before, so two
// passes settle it (as with wrapped labels).
class FlowBox : public Control {
 public:
  explicit FlowBox(std::string name = {});

  void set_separation(float pixels) { separation_ = pixels; }

  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;

 private:
  // Each child's cell for a given width, in child order.
  std::vector<Rect2> cells(float width) const;

  float separation_ = 6.0f;
};

}  // namespace quarn
