#pragma once

#include <chrono>

namespace quarn {

// The local wall clock as Unix time in ms.
inline double unix_time_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quarn
