#pragma once

#include "core/const_ptr.h"
#include "sim/fire_preview.h"

namespace quarn {

struct Unit;

// The plotted target of an armed fire mission: the point as the preview returned it, the enemy aimed
// at (or none) and the preview the plot panel shows.
struct SupportPlot {
  double x = 0;
  double z = 0;
  ConstPtr<Unit*> unit;
  FirePreview preview;
};

}  // namespace quarn
