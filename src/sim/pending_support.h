#pragma once

#include "core/const_ptr.h"
#include <optional>
#include <string>

#include "sim/support_plot.h"

namespace quarn {

struct Unit;

// An armed fire mission waiting for its target; plot is set once a target has been previewed.
struct PendingSupport {
  int team = 0;
  std::string source_kind;  // "offmap" or "unit"
  std::string source_id;
  ConstPtr<Unit*> unit;  // the gun for unit sources
  std::string mun;
  std::string mode;
  std::optional<SupportPlot> plot;
};

}  // namespace quarn
