#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/json_util.h"

namespace quarn {

class MapData;

// A lockstep command is a JSON object whose "a" names its kind; units are named by nid, points by
// ground x, z in m.
using OnlineCommand = Json;

enum class OnlineCommandKind {
  deploy,
  move,
  hold,
  stop,
  ability,
  garrison,
  exit_garrison,
  board,
  unload,
  ew,
  radar,
  rearm,
  airstrike,
  air_sortie,
  air_order,
  air_rtb,
  support,
};

// The wire names, in the order of the kinds.
inline constexpr std::array<std::string_view, 17> ONLINE_COMMAND_NAMES{
    "deploy", "move",  "hold",  "stop",      "ability",    "garrison",  "exit_garrison", "board",   "unload",
    "ew",     "radar", "rearm", "airstrike", "air_sortie", "air_order", "air_rtb",       "support",
};

// What a received command is checked against: the map's width, the number of units and the roster.
struct OnlineCommandBounds {
  double map_size = 20000.0;
  std::size_t unit_count = 0;
  const MapData* map = nullptr;
};

// The kind named by a command's "a"; nothing for a command that is not an object or names no known kind.
std::optional<OnlineCommandKind> online_command_kind(const OnlineCommand& cmd);

// Whether every field of the command has its kind's type and range: whole positive nids, lists of
// at most unit_count of them, finite points within the map plus a margin, floor 0..2, teams 0..2,
// known unit types, ability keys, jammer modes, source kinds and fire modes, and short texts. A fire
// mission from a gun names it by nid: an object id means nothing on another client.
bool online_command_valid(const OnlineCommand& cmd, OnlineCommandKind kind, const OnlineCommandBounds& bounds);

}  // namespace quarn
