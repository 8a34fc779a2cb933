#pragma once

#include "sim/transient_marks.h"

namespace quarn {

// One plain solid of a model built from primitives, in the model's own frame (x across, y up).
struct ModelPart {
  enum class Shape { box, cylinder };
  Shape shape = Shape::box;
  double w = 0;  // box size across, up and along (cylinders use h only)
  double h = 0;
  double d = 0;
  double r_top = 0;  // cylinder radii
  double r_bottom = 0;
  MarkPoint at;  // centre
  RgbColor color;
  double roughness = 1;
  double metallic = 0;
  bool unlit = false;
};

}  // namespace quarn
