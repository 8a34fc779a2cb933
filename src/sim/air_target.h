#pragma once

#include <string>

namespace quarn {

struct Unit;

// The air target of a patrol: kind "plane" with the aircraft's id, "heli" with the unit, "" for none.
struct AirTarget {
  std::string kind;
  std::string id;
  Unit* unit = nullptr;
  bool empty() const { return kind.empty(); }
};

}  // namespace quarn
