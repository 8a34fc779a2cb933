#pragma once

#include <optional>
#include <string>

#include "sim/unit_type.h"

namespace quarn::testing_models {

// A roster row with what the models read.
inline UnitType row(std::string id, std::optional<std::string> arch, double w = 3.0, double h = 2.0, double d = 6.0,
                    double fly = 0.0, int color = 0x4a4f3e) {
  UnitType type;
  type.id = std::move(id);
  type.arch = std::move(arch);
  type.w = w;
  type.h = h;
  type.d = d;
  type.fly = fly;
  type.color = color;
  return type;
}

}  // namespace quarn::testing_models
