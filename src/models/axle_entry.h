#pragma once

#include "platform/ref.h"
#include "platform/render/node3d.h"

namespace quarn {

// A wheel pair that rolls about x; the pitch is kept as an angle below 2 pi.
struct AxleEntry {
  Ref<Node3D> node;
  double r = 0.0;  // wheel radius in model metres before the fit
  double angle = 0.0;
};

}  // namespace quarn
