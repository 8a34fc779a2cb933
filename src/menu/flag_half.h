#pragma once

#include <string>

#include "platform/signal.h"
#include "platform/ui/control.h"

namespace quarn {

// One half of the faction step: a pressable area holding the faction's flag through its own shader
// material. A left press (a touch arrives as one) is taken and reported.
class FlagHalf : public Control {
 public:
  explicit FlagHalf(std::string name = {});
  void gui_input(InputEvent& event) override;
  Signal<> pressed;
};

}  // namespace quarn
