/*
 * Turns numbers into check-line values: snapped rounds to text, whole cuts toward zero, so -2.7
 * gives -2.
 */
#include "checks/check_text.h"

#include <fmt/format.h>

#include <cmath>

namespace quarn {

std::string snapped(double value, int decimals) {
  std::string text = fmt::format("{:.{}f}", value, decimals);
  // "-0.0" is the same multiple as "0.0".
  if (std::stod(text) == 0.0 && text.front() == '-') text.erase(0, 1);
  return text;
}

long long whole(double value) { return static_cast<long long>(std::trunc(value)); }

}  // namespace quarn
