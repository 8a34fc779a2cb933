#pragma once

#include <string_view>
#include <vector>

#include "shell/shell_world.h"

namespace quarn {

// A world that draws nothing (it hosts the battle's models as every world does), so that the root runs
// without the world layer above it.
class BareWorld : public ShellWorld {
 public:
  void build_step(std::string_view) override {}
  ShellWorldStyle style_keys() const override { return {}; }
  void build_objectives(const std::vector<Objective>&) override {}
  void set_objective_owner(std::string_view, int, int) override {}
};

}  // namespace quarn
