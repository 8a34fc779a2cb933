#pragma once

#include <string_view>

#include "platform/signal.h"
#include "platform/ui/control.h"

namespace quarn {

class Root;
class ShellNet;

// The online lobby overlay as the root hosts it, over the menu on the UI layer.
class ShellLobby : public Control {
 public:
  ShellLobby() { set_name("OnlineUi"); }

  virtual void set_context(Root& main_node, ShellNet& net) = 0;
  // action: "" for the lobby, "match" for the quick-match queue.
  virtual void open(std::string_view action) = 0;
  // Sent when the overlay closes itself.
  Signal<> closed;
};

}  // namespace quarn
