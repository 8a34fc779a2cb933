#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// A jammer radiating in this tick; the list of them is rebuilt every tick.
struct EwEmitter {
  Unit* unit = nullptr;
  int team = 0;
  double x = 0;
  double z = 0;
  std::string mode;
  double radius = 0;
  double strength = 1;
};

template <>
struct DigestLists<EwEmitter> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("unit", &EwEmitter::unit);
    field("team", &EwEmitter::team);
    field("x", &EwEmitter::x);
    field("z", &EwEmitter::z);
    field("mode", &EwEmitter::mode);
    field("radius", &EwEmitter::radius);
    field("strength", &EwEmitter::strength);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<EwEmitter>());

}  // namespace quarn
