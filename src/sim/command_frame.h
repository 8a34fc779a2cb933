#pragma once

#include <string>

#include "core/json_util.h"

namespace quarn {

// The local player's commands for one tick, as sent to the game server.
struct CommandFrame {
  std::string match;
  long long tick = 0;
  Json cmds = Json::array();

  Json to_json() const { return {{"t", "frame"}, {"match", match}, {"tick", tick}, {"cmds", cmds}}; }
};

}  // namespace quarn
