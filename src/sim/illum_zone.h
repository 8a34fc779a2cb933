#pragma once

#include "sim/digest_lists.h"

namespace quarn {

// A zone lit by illumination rounds; every unit inside stays revealed.
struct IllumZone {
  double x = 0;
  double z = 0;
  double r = 400;
  double ttl = 0;
  double max = 0;
};

template <>
struct DigestLists<IllumZone> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("x", &IllumZone::x);
    field("z", &IllumZone::z);
    field("r", &IllumZone::r);
    field("ttl", &IllumZone::ttl);
    field("max", &IllumZone::max);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<IllumZone>());

}  // namespace quarn
