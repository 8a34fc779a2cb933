/*
 * Keeps one radar contact as plain data, with every field registered in the digested list and the
 * local list left empty.
 */
#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// A counter-battery contact: the estimated firing position of an enemy gun.
struct CbContact {
  int team = 0;  // the radar's team, which owns it
  double x = 0;
  double z = 0;
  double ttl = 14;
  double max = 14;
  std::string source = "雷达";
  std::string mission_id;
  // Raw pointer that the contact does not own; it starts out null.
  Unit* unit = nullptr;
  double t = 0;
  double radar_jam = 0;
  double sigma = 13;  // m
};

template <>
struct DigestLists<CbContact> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("team", &CbContact::team);
    field("x", &CbContact::x);
    field("z", &CbContact::z);
    field("ttl", &CbContact::ttl);
    field("max", &CbContact::max);
    field("source", &CbContact::source);
    field("mission_id", &CbContact::mission_id);
    field("unit", &CbContact::unit);
    field("t", &CbContact::t);
    field("radar_jam", &CbContact::radar_jam);
    field("sigma", &CbContact::sigma);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
// A field added to the struct has to be entered in one of the two lists too, or this check stops
// the build.
static_assert(every_field_listed<CbContact>());

}  // namespace quarn
