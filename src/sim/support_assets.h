#pragma once

#include <vector>

#include "sim/offmap_asset.h"
#include "sim/unit_asset.h"

namespace quarn {

// A team's fire-support sources as the support panel lists them.
struct SupportAssets {
  std::vector<const OffmapAsset*> offmap;
  std::vector<UnitAsset> units;
};

}  // namespace quarn
