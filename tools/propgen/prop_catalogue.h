#pragma once

#include <string>
#include <vector>

#include "prop_model.h"

namespace quarn {

// One prop file: its path under the data folder and its model.
struct CataloguedProp {
  std::string path;
  PropModel model;
};

// The street cars, street furniture and military clutter the world's props stage places, each at
// assets/props/<cars|street|military>/<name>.res.
std::vector<CataloguedProp> prop_catalogue();

}  // namespace quarn
