#pragma once

#include <string>

#include "sim/blast_options.h"
#include "sim/digest_lists.h"
#include "sim/footprint.h"
#include "sim/transient_marks.h"

namespace quarn {

struct Unit;

// One round in flight on an arc from its launch point to a ground point.
struct Shell {
  MarkPoint from;
  GroundPoint to;
  double y1 = 0;  // ground height at the impact point
  double age = 0;
  double T = 0;     // flight time, s
  double apex = 0;  // arc height above the straight line at mid-flight, m
  double power = 0;
  std::string ammo;
  int team = 0;
  Unit* killer = nullptr;
  std::string fx_kind = "shell";
  std::string tid;  // trail id, given at the first flight tick with an effects object
  // Fire-mission rounds.
  bool support = false;
  std::string payload = "blast";  // "blast", "smoke" or "illum"
  BlastOptions opts;
  std::string mission_id;
  std::string tint;
};

template <>
struct DigestLists<Shell> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("from", &Shell::from);
    field("to", &Shell::to);
    field("age", &Shell::age);
    field("T", &Shell::T);
    field("power", &Shell::power);
    field("ammo", &Shell::ammo);
    field("team", &Shell::team);
    field("killer", &Shell::killer);
    field("support", &Shell::support);
    field("payload", &Shell::payload);
    field("opts", &Shell::opts);
    field("mission_id", &Shell::mission_id);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("y1", &Shell::y1, "the impact ground height, for the explosion and trail drawn");
    field("apex", &Shell::apex, "the height of the arc drawn; the flight time comes from it at launch");
    field("fx_kind", &Shell::fx_kind, "the trail style drawn");
    field("tid", &Shell::tid, "trail id, taken only where effects are shown");
    field("tint", &Shell::tint, "the trail colour drawn");
  }
};
static_assert(every_field_listed<Shell>());

}  // namespace quarn
