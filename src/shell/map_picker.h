#pragma once

#include <string>

#include "platform/signal.h"
#include "platform/ui/control.h"

namespace quarn {

// The world map picker as its owners use it: a full-screen control that reports a picked city and
// leaves confirming the choice to its owner.
class MapPicker : public Control {
 public:
  MapPicker() { set_name("MapView"); }

  // Clears the pick and returns to the whole-world view, at once or animated.
  virtual void reset_view(bool instant = false) = 0;
  // Sent once per pick, as the zoom begins, with the map id.
  Signal<const std::string&> city_clicked;
};

}  // namespace quarn
