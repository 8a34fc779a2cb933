#pragma once

#include "platform/ui/box_container.h"

namespace quarn {

// A column of controls.
class VBox : public BoxContainer {
 public:
  explicit VBox(std::string name = {}) : BoxContainer(true, std::move(name)) {}
};

}  // namespace quarn
