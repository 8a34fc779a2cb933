#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

// Marks the HUD draws; each ages by its life and is removed when that reaches 0.

struct MarkPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct Floater {
  MarkPoint pos;
  std::string text;
  std::string color;
  double life = 0;
  double max = 0;
};

// A colour of the 3D marks, channels 0..1.
struct RgbColor {
  double r = 1;
  double g = 1;
  double b = 1;
};

struct Tracer {
  MarkPoint a;
  MarkPoint b;
  double life = 0;
  double max = 0;
  RgbColor color;
};

struct Boom {
  MarkPoint pos;
  double life = 0;
  double max = 0;
};

// A move order's ground point.
struct MoveMark {
  double x = 0;
  double z = 0;
  double life = 0;
  double max = 0;
};

template <>
struct DigestLists<MarkPoint> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("x", &MarkPoint::x);
    field("y", &MarkPoint::y);
    field("z", &MarkPoint::z);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<MarkPoint>());

}  // namespace quarn
