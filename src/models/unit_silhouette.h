#pragma once

#include "models/mb.h"

namespace quarn {

struct UnitType;

// The box-only silhouette of a type by its model family, in world metres at unit scale `us`: what the
// battle shows for a type without a model of its own.
MB unit_silhouette(const UnitType& t, double us);

}  // namespace quarn
