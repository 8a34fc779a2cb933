#pragma once

namespace quarn {

struct Unit;

// Whether enemy air defence shot a round down, and which unit did.
struct InterceptRoll {
  bool intercepted = false;
  Unit* unit = nullptr;
};

}  // namespace quarn
