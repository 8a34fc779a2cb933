#pragma once

#include <string>

namespace quarn {

// The fire-support panel's chosen source: kind "offmap" (a battery) or "unit" (a gun on the map), empty
// while none is chosen; with the chosen munition and fire mode. The gun is named by its nid in the
// battle's set-up of that serial.
struct SupportSelection {
  std::string kind;
  std::string id;
  int unit_nid = 0;
  int setup_serial = 0;
  std::string mun;
  std::string mode;

  bool empty() const { return kind.empty(); }
  void clear() { *this = {}; }
};

}  // namespace quarn
