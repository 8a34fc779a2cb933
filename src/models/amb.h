#pragma once

#include "models/mb.h"

namespace quarn {

// The accessory library's builder: the model builder with coarser spheres (8 segments, 5 rings).
class AMB : public MB {
 public:
  AMB() : MB(8, 5) {}
};

}  // namespace quarn
