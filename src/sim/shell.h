#pragma once

#include <string>

#include "sim/blast_options.h"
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

}  // namespace quarn
