#pragma once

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

}  // namespace quarn
