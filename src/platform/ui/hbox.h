#pragma once

#include "platform/ui/box_container.h"

namespace quarn {

// A row of controls.
class HBox : public BoxContainer {
 public:
  explicit HBox(std::string name = {}) : BoxContainer(false, std::move(name)) {}
};

}  // namespace quarn
