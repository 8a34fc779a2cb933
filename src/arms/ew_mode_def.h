#pragma once

#include <string>

#include "sim/transient_marks.h"

namespace quarn {

// A jamming mode's display name, short name and colour.
struct EwModeDef {
  std::string name;
  std::string short_name;
  RgbColor color;
};

}  // namespace quarn
