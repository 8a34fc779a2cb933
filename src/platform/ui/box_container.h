#pragma once

#include "platform/ui/control.h"

namespace quarn {

enum class BoxAlign { begin, center, end };

// Lines its visible children up along one axis, each at least its minimum size with `separation`
// pixels between them; children that expand share the space left over, otherwise the row sits at the
// start, centre or end. Across, every child gets the full size (by its size flags).
class BoxContainer : public Control {
 public:
  BoxContainer(bool vertical, std::string name);

  void set_separation(float pixels) { separation_ = pixels; }
  float separation() const { return separation_; }
  void set_alignment(BoxAlign alignment) { alignment_ = alignment; }
  bool vertical() const { return vertical_; }

  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;

 private:
  bool vertical_;
  float separation_ = 4.0f;
  BoxAlign alignment_ = BoxAlign::begin;
};

}  // namespace quarn
