#pragma once

#include "sim/digest_lists.h"

namespace quarn {

// A smoke screen that blocks sight lines through it while it has time left.
struct SmokeCloud {
  double x = 0;
  double z = 0;
  double r = 0;
  double t = 0;    // seconds left
  double max = 0;  // the starting duration
};

template <>
struct DigestLists<SmokeCloud> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("x", &SmokeCloud::x);
    field("z", &SmokeCloud::z);
    field("r", &SmokeCloud::r);
    field("t", &SmokeCloud::t);
    field("max", &SmokeCloud::max);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<SmokeCloud>());

}  // namespace quarn
