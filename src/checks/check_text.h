#pragma once

#include <string>

namespace quarn {

// How the check runs print values: a real snapped to `decimals` places ("12.30" for 2), a real's
// whole part, and a boolean as "true"/"false".
std::string snapped(double value, int decimals);
long long whole(double value);
inline const char* bool_text(bool value) { return value ? "true" : "false"; }

}  // namespace quarn
