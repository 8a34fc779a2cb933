#pragma once

#include <optional>
#include <string>

#include "core/json_util.h"

namespace quarn {

// The server's relay of every seat's commands for one tick: "frames" holds {"seat", "cmds"} entries
// in the order the seats' commands are applied.
struct FramesMessage {
  std::string match;
  long long tick = 0;
  Json frames = Json::array();

  // Nothing unless the record is a "frames" message with a text match id, a whole tick and a list.
  static std::optional<FramesMessage> parse(const Json& record);
  Json to_json() const { return {{"t", "frames"}, {"match", match}, {"tick", tick}, {"frames", frames}}; }
};

}  // namespace quarn
