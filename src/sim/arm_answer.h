#pragma once

#include <string>

namespace quarn {

// The answer of a supporting-arms object to a check or an order; error may be empty on refusal.
struct ArmAnswer {
  bool ok = false;
  std::string error;
};

}  // namespace quarn
