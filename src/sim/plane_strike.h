#pragma once

#include <memory>
#include <string>

#include "sim/battle_services.h"
#include "sim/digest_lists.h"
#include "sim/unit_type.h"

namespace quarn {

// One aircraft pass of a plane strike.
struct PlaneStrike {
  std::shared_ptr<ModelNode> mesh;
  const UnitType* def = nullptr;
  int team = 0;
  double tx = 0;
  double tz = 0;
  double dx = 0;  // unit vector of the flight direction
  double dz = 0;
  double spd = 0;  // ground speed, m/s
  double alt = 0;  // absolute flight height, m
  double t = 0;
  double T = 0;
  bool dropped = false;
  std::string tid;  // the aircraft's trail id
};

template <>
struct DigestLists<PlaneStrike> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("def", &PlaneStrike::def);
    field("team", &PlaneStrike::team);
    field("tx", &PlaneStrike::tx);
    field("tz", &PlaneStrike::tz);
    field("dx", &PlaneStrike::dx);
    field("dz", &PlaneStrike::dz);
    field("spd", &PlaneStrike::spd);
    field("alt", &PlaneStrike::alt);
    field("t", &PlaneStrike::t);
    field("T", &PlaneStrike::T);
    field("dropped", &PlaneStrike::dropped);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("mesh", &PlaneStrike::mesh, "the model node");
    field("tid", &PlaneStrike::tid, "trail id, taken only where effects are shown");
  }
};
static_assert(every_field_listed<PlaneStrike>());

}  // namespace quarn
