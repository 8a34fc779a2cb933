#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// The air target of a patrol: kind "plane" with the aircraft's id, "heli" with the unit, "" for none.
struct AirTarget {
  std::string kind;
  std::string id;
  Unit* unit = nullptr;
  bool empty() const { return kind.empty(); }
};

template <>
struct DigestLists<AirTarget> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("kind", &AirTarget::kind);
    field("id", &AirTarget::id);
    field("unit", &AirTarget::unit);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<AirTarget>());

}  // namespace quarn
