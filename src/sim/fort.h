#pragma once

#include <memory>
#include <string>

#include "sim/battle_services.h"
#include "sim/digest_lists.h"

namespace quarn {

// One placed field fortification.
struct Fort {
  std::string type;
  double x = 0;
  double z = 0;
  double r = 0;
  int team = 1;
  std::shared_ptr<ModelNode> mesh;
};

// What the placed fortifications do at a point for a unit of a team.
struct FortEffect {
  double slow = 1;
  double cover = 1;
};

template <>
struct DigestLists<Fort> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("type", &Fort::type);
    field("x", &Fort::x);
    field("z", &Fort::z);
    field("r", &Fort::r);
    field("team", &Fort::team);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("mesh", &Fort::mesh, "the model node");
  }
};
static_assert(every_field_listed<Fort>());

}  // namespace quarn
