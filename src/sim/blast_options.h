#pragma once

#include "sim/digest_lists.h"

namespace quarn {

// How a blast is resolved; every field has the default of a plain blast.
struct BlastOptions {
  bool support = false;  // from a fire mission: suppression around the blast and counted hits
  double radius_mul = 1;
  double building_radius_mul = 1;
  double cover_ignore = 0;  // share of the target's cover the blast ignores, 0..1
  double damage_mul = 1;
  double suppress_mul = 1;
  double smoke_r = 220;  // m
  double smoke_dur = 24;  // s
  double illum_r = 420;   // m
  double illum_dur = 22;  // s
};

template <>
struct DigestLists<BlastOptions> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("support", &BlastOptions::support);
    field("radius_mul", &BlastOptions::radius_mul);
    field("building_radius_mul", &BlastOptions::building_radius_mul);
    field("cover_ignore", &BlastOptions::cover_ignore);
    field("damage_mul", &BlastOptions::damage_mul);
    field("suppress_mul", &BlastOptions::suppress_mul);
    field("smoke_r", &BlastOptions::smoke_r);
    field("smoke_dur", &BlastOptions::smoke_dur);
    field("illum_r", &BlastOptions::illum_r);
    field("illum_dur", &BlastOptions::illum_dur);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<BlastOptions>());

}  // namespace quarn
