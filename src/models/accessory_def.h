#pragma once

#include <string>
#include <vector>

namespace quarn {

// One row of the accessory catalogue; `kind` is "weapon", "armor" or "utility", `tags` the kinds of
// mount it fits.
struct AccessoryDef {
  std::string id;
  std::string name;
  std::string kind;
  std::vector<std::string> tags;
  std::string desc;
};

}  // namespace quarn
